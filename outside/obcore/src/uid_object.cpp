// UidObject: a class identifier (or any GUID) with a sub-type, GUID_NULL and 0 when new.
#include "classes.h"
#include "clone_support.h"

namespace obcore {
namespace {

class UidObject final
    : public CloneSupport<UidObject, ComObject<IUidObject, IUidObjectInit, IClone>> {
 public:
  // IUidObject. The other object may be of any class that answers IUidObject.
  HRESULT IsEqual(IUidObject* other, VARIANT_BOOL* equal) override {
    if (!equal) return E_POINTER;
    *equal = VARIANT_FALSE;
    if (!other) return E_INVALIDARG;
    GUID guid{};
    LONG subType = 0;
    HRESULT hr = other->GetGuid(&guid, &subType);
    if (FAILED(hr)) return hr;
    if (guid == guid_ && subType == subType_) *equal = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT GetGuid(GUID* guid, LONG* subType) override {
    if (!guid || !subType) return E_POINTER;
    *guid = guid_;
    *subType = subType_;
    return S_OK;
  }
  // IUidObjectInit
  HRESULT SetGuid(REFGUID guid, LONG subType) override {
    guid_ = guid;
    subType_ = subType;
    return S_OK;
  }
  // IClone's IsEqual is CloneSupport's (same class, same GUID and sub-type).
  using CloneSupport::IsEqual;

  void CopyValueFrom(const UidObject& other) {
    guid_ = other.guid_;
    subType_ = other.subType_;
  }
  bool SameValue(const UidObject& other) const {
    return guid_ == other.guid_ && subType_ == other.subType_;
  }

 private:
  GUID guid_ = GUID_NULL;
  LONG subType_ = 0;
};

}  // namespace

HRESULT CreateUidObject(REFIID iid, void** out) { return CreateObject<UidObject>(iid, out); }

}  // namespace obcore
