// What every animation type shares: identity, the property table, the enumeration and the
// forwarding of the container-neutral and editor interfaces.
#include "animation/types/animation_type.h"

#include "animation/keyframes/value_conversion.h"
#include "module/module.h"

namespace stratix {

namespace {

// A new framework UidObject holding guid (sub-type 0), or E_FAIL with a null result.
HRESULT NewUidObject(const GUID& guid, IUidObject** id) {
  if (!id) return E_POINTER;
  *id = nullptr;
  ComPtr<IUidObject> uid = ObCreate<IUidObject>(CLSID_UidObject);
  // A failed creation leaves uid empty and so init empty as well, which lets the one test of init
  // below cover both that case and an object without IUidObjectInit.
  ComPtr<IUidObjectInit> init = uid.query<IUidObjectInit>();
  if (!init || FAILED(init->SetGuid(guid, 0))) return E_FAIL;
  *id = uid.detach();
  return S_OK;
}

// The caller owns the BSTR and frees it. A null from MakeBSTR is reported as E_OUTOFMEMORY, so
// S_OK comes only with a non-null string.
HRESULT CopyText(const String& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = text.MakeBSTR();
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// description_ is a reference, so the description must outlive the object; the type classes pass
// namespace-scope constants. Strings are loaded once here and copied out on each request.
AnimationType::AnimationType(IUnknown* outer, const AnimationTypeDescription& description)
    : Unknown(outer), description_(description), name_(LoadResourceString(description.nameId)) {
  captions_.reserve(description.properties.size());
  // Pushed in table order, so captions_[i] belongs to properties[i] and a single index check
  // serves both.
  for (const AnimationPropertyDescription& property : description.properties)
    captions_.push_back(LoadResourceString(property.captionId));
  // enumNames_[0] names the enumeration's minimum and each later entry the next value up. Without
  // an enumeration the vector stays empty.
  if (description.enumeration)
    for (UINT id : description.enumeration->valueNameIds) enumNames_.push_back(LoadResourceString(id));
}

// Each cast selects the base whose function table matches the IID. The pointer is returned without
// adding a reference.
IUnknown* AnimationType::FindInterface(REFIID iid) {
  if (iid == IID_IAnimationType) return static_cast<IAnimationType*>(this);
  if (iid == IID_IKxAnimationType) return static_cast<IKxAnimationType*>(this);
  if (iid == IID_IKxAnimationTypeUI) return static_cast<IKxAnimationTypeUI*>(this);
  return nullptr;
}

HRESULT AnimationType::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = *description_.classId;
  return S_OK;
}

// The sign is tested first because a negative index cast to size_t would become a huge number.
// With the camera's eight properties, 0 to 7 pass.
bool AnimationType::ValidProperty(LONG index) const {
  return index >= 0 && std::size_t(index) < description_.properties.size();
}

// Also false for an index outside the property table, since it cannot equal propertyIndex; the
// enumeration getters therefore need no ValidProperty call.
bool AnimationType::IsEnumerated(LONG index) const {
  return description_.enumeration && description_.enumeration->propertyIndex == index;
}

// The query for the type's interface is only a test, and its answer is released on return. What
// comes back is the object's IUnknown, the pointer COM defines as its identity.
ComPtr<IUnknown> AnimationType::ObjectOfType(const VARIANT& object) const {
  if (object.vt != VT_UNKNOWN || !object.punkVal) return {};
  ComPtr<IUnknown> answer;
  if (FAILED(object.punkVal->QueryInterface(*description_.objectInterface, answer.put_void())) ||
      !answer)
    return {};
  return com_query<IUnknown>(object.punkVal);
}

// ---- IAnimationType 1-11 ------------------------------------------------------------

HRESULT AnimationType::GetName(BSTR* name) { return CopyText(name_, name); }

HRESULT AnimationType::GetClassId(IUidObject** id) { return NewUidObject(*description_.classId, id); }

HRESULT AnimationType::GetKeyframeClassId(IUidObject** id) {
  return NewUidObject(*description_.keyframeClassId, id);
}

// A VARIANT of another kind is an error, while a VT_UNKNOWN that is null or lacks the type's
// interface is a valid question answered S_OK with VARIANT_FALSE.
HRESULT AnimationType::AppliesToObject(VARIANT object, VARIANT_BOOL* applies) {
  if (!applies) return E_POINTER;
  *applies = VARIANT_FALSE;
  if (object.vt != VT_UNKNOWN) return E_INVALIDARG;
  *applies = ObjectOfType(object) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT AnimationType::GetPropertyCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = LONG(description_.properties.size());
  return S_OK;
}

HRESULT AnimationType::GetPropertyType(LONG index, LONG* type) {
  if (!type) return E_POINTER;
  if (!ValidProperty(index)) return E_INVALIDARG;
  *type = description_.properties[std::size_t(index)].valueType;
  return S_OK;
}

// The result is nulled before the index is checked, so a caller may free it after a failure too.
// GetPropertyType, by contrast, leaves its output untouched on a bad index.
HRESULT AnimationType::GetPropertyName(LONG index, BSTR* caption) {
  if (!caption) return E_POINTER;
  *caption = nullptr;
  if (!ValidProperty(index)) return E_INVALIDARG;
  return CopyText(captions_[std::size_t(index)], caption);
}

HRESULT AnimationType::IsPropertyEnumerated(LONG index, VARIANT_BOOL* enumerated) {
  if (!enumerated) return E_POINTER;
  if (!ValidProperty(index)) return E_INVALIDARG;
  *enumerated = IsEnumerated(index) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// A value outside the named range is not an error: the caller gets an empty text through the same
// CopyText path.
HRESULT AnimationType::GetEnumValueName(LONG index, LONG value, BSTR* text) {
  if (!IsEnumerated(index)) return E_INVALIDARG;
  if (!text) return E_POINTER;
  // Subtracting in 64 bits keeps extreme LONG values from overflowing. With minimum 1 and two
  // names, value 2 gives offset 1, the second name, and value 3 gives offset 2, which is out of
  // range.
  const int64_t offset = int64_t(value) - description_.enumeration->minimum;
  if (offset < 0 || offset >= int64_t(enumNames_.size())) return CopyText(String(), text);
  return CopyText(enumNames_[std::size_t(offset)], text);
}

HRESULT AnimationType::GetEnumMinimum(LONG index, LONG* minimum) {
  if (!IsEnumerated(index)) return E_INVALIDARG;
  if (!minimum) return E_POINTER;
  *minimum = description_.enumeration->minimum;
  return S_OK;
}

// The maximum is derived from the number of names, so adding a name extends the range: minimum 1
// with two names gives 1 + 2 - 1 = 2.
HRESULT AnimationType::GetEnumMaximum(LONG index, LONG* maximum) {
  if (!IsEnumerated(index)) return E_INVALIDARG;
  if (!maximum) return E_POINTER;
  *maximum = description_.enumeration->minimum + LONG(enumNames_.size()) - 1;
  return S_OK;
}

// ---- IKxAnimationType -------------------------------------------------------------------

HRESULT AnimationType::GetTypeCode(LONG* code) {
  if (!code) return E_POINTER;
  *code = description_.typeCode;
  return S_OK;
}

// Self() directs the call to the IAnimationType overload that the type class implements. A
// container that is no IHostScene arrives there as null and is rejected by the type class. The
// queried reference is a temporary that lives until the call returns. The next three forwarders
// work the same way.
HRESULT AnimationType::GetObjects(IUnknown* container, IObjectArray** objects) {
  return Self()->GetObjects(com_query<IHostScene>(container).get(), objects);
}

HRESULT AnimationType::GetObjectIndex(IUnknown* container, VARIANT object, LONG* index) {
  return Self()->GetObjectIndex(com_query<IHostScene>(container).get(), object, index);
}

HRESULT AnimationType::GetObjectAt(IUnknown* container, LONG index, VARIANT* object) {
  return Self()->GetObjectAt(com_query<IHostScene>(container).get(), index, object);
}

HRESULT AnimationType::GetObjectName(IUnknown* container, VARIANT object, BSTR* name) {
  return Self()->GetObjectName(com_query<IHostScene>(container).get(), object, name);
}

// The type class decides whether the container matters: the camera and scene types return S_OK
// even when the query yields null, while the layer type refuses it.
HRESULT AnimationType::ResetObject(IUnknown* container, VARIANT object) {
  return Self()->ResetObject(com_query<IHostScene>(container).get(), object);
}

HRESULT AnimationType::NoOperation(IUnknown*, VARIANT) { return S_OK; }

// ---- IKxAnimationTypeUI -------------------------------------------------------------------

HRESULT AnimationType::GetPropertyComponentCount(LONG index, LONG* count) {
  return value_conversion::GetPropertyComponentCount(Self(), index, count);
}

HRESULT AnimationType::GetPropertyComponentCaption(LONG index, LONG component, BSTR* caption) {
  return value_conversion::GetPropertyComponentCaption(Self(), index, component, caption);
}

HRESULT AnimationType::GetPropertyValueChoices(LONG index, LONG component, IStringArray** choices) {
  return value_conversion::GetPropertyValueChoices(Self(), index, component, choices);
}

}  // namespace stratix
