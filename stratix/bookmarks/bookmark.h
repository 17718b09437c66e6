// Bookmark3D: a named, saved camera view, which is also the library's camera keyframe.
// The view is stored without the scene's vertical exaggeration (bookmark_view.h); the
// keyframe behaviour shared with the other keyframe classes comes from KeyframeBase.
//
// The operations are split by concern:
//   bookmark.cpp                the class, its interfaces, names and kind
//   bookmark_capture.cpp        CaptureCamera, ZoomToBookmark, CreateKeyframe
//   bookmark_keyframe.cpp       typed values, apply / capture / refresh, flag cut-down
//   bookmark_interpolation.cpp  Interpolate of one property
//   bookmark_view_change.cpp    GetViewChangeDistance
//   bookmark_persistence.cpp    IPersistStream and IDocumentVersionSupport
//   bookmark_clone.cpp          IClone values (Assign, IsEqual)
#pragma once

#include "animation/keyframes/keyframe_base.h"
#include "bookmarks/bookmark_view.h"
#include "module/diagnostics.h"
#include "stratix/interfaces/bookmark.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/document_version.h"

#include <span>

namespace stratix {

class Camera;

// What the bookmark's refusals name (module/diagnostics.h).
inline constexpr RefusalSource kBookmarkCalls{"Bookmark3D", &IID_IBookmark3D};
inline constexpr RefusalSource kBookmarkKeyframeCalls{"Bookmark3D", &IID_IKeyframe};
inline constexpr RefusalSource kBookmarkViewCalls{"Bookmark3D", &IID_IKxKeyframeViewPriv};

class Bookmark3D final : public KeyframeBase<Bookmark3D>,
                         public IBookmark3D,
                         public IKxKeyframeViewPriv,
                         public IBookmarkToKeyframe,
                         public ISpatialBookmark,
                         public IPersistStream,
                         public IDocumentVersionSupport {
 public:
  explicit Bookmark3D(IUnknown* outer);

  STRATIX_DELEGATE_IUNKNOWN

  // Class data for KeyframeBase.
  static const CLSID& ClassId() { return CLSID_Bookmark3D; }
  static const CLSID& TypeClassId() { return CLSID_AnimationTypeCamera; }
  static const OLECHAR* ClassName() { return u"Bookmark3D"; }
  // projection type, target, azimuth, inclination, roll, distance, view angle, ortho extent.
  static std::span<const AnimationPropertyType> PropertyTypes();

  // One name serves IBookmark3D, ISpatialBookmark, IKeyframe and IKxKeyframe.
  HRESULT GetName(BSTR* name) override;
  HRESULT SetName(BSTR name) override;
  // The object's class identifier; also IPersist's GetClassID.
  HRESULT GetClassID(CLSID* clsid) override;

  // ---- IBookmark3D (bookmark_capture.cpp) ----
  HRESULT CaptureCamera(ICamera* camera) override;
  HRESULT ZoomToBookmark(IHostViewer* viewer) override;

  // ---- ISpatialBookmark (bookmark.cpp) ----
  HRESULT GetKindName(BSTR* text) override;
  HRESULT UnsupportedOperation(IUnknown* object, LONG value) override;

  // ---- IBookmarkToKeyframe (bookmark_capture.cpp) ----
  HRESULT CreateKeyframe(IKeyframe** keyframe) override;

  // ---- IKxKeyframeViewPriv (bookmark_view_change.cpp) ----
  HRESULT GetViewChangeDistance(IUnknown* camera, IUnknown* otherKeyframe, IUnknown* unused,
                                double* distance) override;

  // ---- IPersistStream, IDocumentVersionSupport (bookmark_persistence.cpp) ----
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
  HRESULT SupportsDocumentVersion(LONG documentVersion, VARIANT_BOOL* supported) override;
  HRESULT GetObjectForDocumentVersion(LONG documentVersion, IUnknown** standIn) override;

  const bookmark::View& StoredView() const { return view_; }

 protected:
  IUnknown* FindInterface(REFIID iid) override;

 private:
  friend class KeyframeBase<Bookmark3D>;
  ~Bookmark3D() override = default;

  // ---- KeyframeBase hooks (bookmark_keyframe.cpp) ----
  HRESULT GetEnum(LONG index, LONG* value);
  HRESULT SetEnum(LONG index, LONG value);
  HRESULT GetDouble(LONG index, double* value);
  HRESULT SetDouble(LONG index, double value);
  HRESULT GetPoint(LONG index, ComPtr<IGeoPoint>& out);
  HRESULT SetPoint(LONG index, IGeoPoint* value);
  HRESULT GetEnvelope(LONG index, ComPtr<IGeoEnvelope>& out);
  HRESULT SetEnvelope(LONG index, IGeoEnvelope* value);
  // A null object is refused before the index is looked at, for every object type.
  bool NullObjectRejectedAtAnyIndex(AnimationPropertyType) { return true; }
  void OnActivePropertiesSet() { CutDownActiveFlags(); }
  HRESULT Apply(IHostScene* scene, const VARIANT& object);
  HRESULT Capture(IHostScene* scene, const VARIANT& object);
  HRESULT Refresh(IHostScene* scene, const VARIANT& object);

  // ---- Interpolate hooks (bookmark_interpolation.cpp) ----
  struct Target {
    ICamera* camera = nullptr;  // the object's ICamera: borrowed, or held by `held`
    ComPtr<ICamera> held;
    Camera* own = nullptr;      // the library's own camera behind it, when it is one
    double ve = 1.0;
  };
  HRESULT OpenTarget(IHostScene* scene, IUnknown* object, Target& target);
  // The projection type is written from this keyframe before next is looked at.
  bool WritesWithoutNext(LONG property) { return property == bookmark::kProjectionProperty; }
  HRESULT WriteOwnValue(Target& target, LONG property);
  HRESULT InterpolateProperty(Target& target, const KeyframeSegment<Bookmark3D>& segment);
  // The camera's ICamera3 (its own, borrowed, for the library's camera; else queried into
  // held); E_INVALIDARG when it has none.
  static HRESULT TargetCamera3(const Target& target, ComPtr<ICamera3>& held, ICamera3*& camera3);
  // The point and envelope that carry interpolated values into a camera other than the
  // library's own (which takes the values themselves); the camera reads them and keeps
  // nothing: made by the first Interpolate that needs one, then refilled.
  HRESULT CarrierPoint(const WKSPointZ& p, IGeoPoint*& point);
  HRESULT CarrierEnvelope(const BoundingBox& extent, IGeoEnvelope*& envelope);

  // ---- IClone hooks (bookmark_clone.cpp) ----
  HRESULT AssignValues(const Bookmark3D& source);
  HRESULT ValuesEqual(const Bookmark3D& other, bool& equal);

  // Clears the flags of the projection not stored: 7 for perspective, 1 to 6 otherwise.
  void CutDownActiveFlags();
  // The stored view into the camera: projection type, then the active properties of
  // that projection (bookmark_keyframe.cpp).
  HRESULT ApplyView(ICamera* camera);

  bookmark::View view_;
  ComPtr<IGeoPoint> carrierPoint_;
  ComPtr<IGeoEnvelope> carrierEnvelope_;
};

}  // namespace stratix
