// The class: construction, the interfaces it answers, its name and its kind.
#include "bookmarks/bookmark.h"

namespace stratix {

namespace {

// Indexed by property number, so the order must match the property constants: entry 7, the ortho
// extent, is the envelope. A list shorter than kPropertyCount would still compile, with the
// remaining entries zero-filled.
constexpr AnimationPropertyType kPropertyTypes[bookmark::kPropertyCount] = {
    PropertyTypeEnum,    // 0 projection type
    PropertyTypePoint,   // 1 target
    PropertyTypeDouble,  // 2 azimuth
    PropertyTypeDouble,  // 3 inclination
    PropertyTypeDouble,  // 4 roll
    PropertyTypeDouble,  // 5 distance
    PropertyTypeDouble,  // 6 view angle
    PropertyTypeEnvelope,  // 7 ortho extent
};

constexpr OLECHAR kKindName[] = u"3D Bookmarks";

}  // namespace

Bookmark3D::Bookmark3D(IUnknown* outer) : KeyframeBase<Bookmark3D>(outer) {}

std::span<const AnimationPropertyType> Bookmark3D::PropertyTypes() { return kPropertyTypes; }

// The KeyframeBase qualifier matters in these three forwarders: an unqualified call would resolve
// to the override itself and recurse without end.
HRESULT Bookmark3D::GetName(BSTR* name) { return KeyframeBase::GetName(name); }

HRESULT Bookmark3D::SetName(BSTR name) { return KeyframeBase::SetName(name); }

HRESULT Bookmark3D::GetClassID(CLSID* clsid) { return KeyframeBase::GetClassID(clsid); }

// On success the caller owns the new string and frees it with SysFreeString; if allocation fails,
// *text is null.
HRESULT Bookmark3D::GetKindName(BSTR* text) {
  if (!text) return E_POINTER;
  *text = SysAllocString(kKindName);
  return *text ? S_OK : E_OUTOFMEMORY;
}

// Fails for every argument, without looking at either.
HRESULT Bookmark3D::UnsupportedOperation(IUnknown*, LONG) { return E_FAIL; }

// Each cast picks the base subobject whose vtable matches the identifier, so a new interface needs
// its own line here. IPersist is answered with the IPersistStream pointer, which derives from it.
// Identifiers not matched go on to FindKeyframeInterface.
IUnknown* Bookmark3D::FindInterface(REFIID iid) {
  if (iid == IID_IBookmark3D) return static_cast<IBookmark3D*>(this);
  if (iid == IID_IKeyframe) return static_cast<IKeyframe*>(this);
  if (iid == IID_IKxKeyframe) return static_cast<IKxKeyframe*>(this);
  if (iid == IID_IKxKeyframeUI) return static_cast<IKxKeyframeUI*>(this);
  if (iid == IID_IKxKeyframeViewPriv) return static_cast<IKxKeyframeViewPriv*>(this);
  if (iid == IID_IBookmarkToKeyframe) return static_cast<IBookmarkToKeyframe*>(this);
  if (iid == IID_ISpatialBookmark) return static_cast<ISpatialBookmark*>(this);
  if (iid == IID_IPersistStream || iid == IID_IPersist) return static_cast<IPersistStream*>(this);
  if (iid == IID_IClone) return static_cast<IClone*>(this);
  if (iid == IID_IDocumentVersionSupport) return static_cast<IDocumentVersionSupport*>(this);
  return FindKeyframeInterface(iid);
}

}  // namespace stratix
