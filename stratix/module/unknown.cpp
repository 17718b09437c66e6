#include "module/unknown.h"

#include "module/tear_offs.h"

#include <new>

namespace stratix {

namespace {
// Live objects plus server locks; the library may be unloaded when it is below 1.
constinit std::atomic<LONG> moduleObjectCount{0};

// Makes a tear-off of type T on owner: the tear-off keeps one internal reference.
template <class T>
HRESULT MakeTearOff(Unknown* owner, void** out) {
  T* tearOff = new (std::nothrow) T(owner);
  if (!tearOff) {
    *out = nullptr;
    return E_OUTOFMEMORY;
  }
  owner->InternalAddRef();
  *out = static_cast<IUnknown*>(tearOff);
  return S_OK;
}
}  // namespace

LONG ModuleObjectCount() { return moduleObjectCount.load(); }
void ModuleLock() { ++moduleObjectCount; }
void ModuleUnlock() { --moduleObjectCount; }

Unknown::Unknown(IUnknown* outer) : outer_(outer ? outer : &inner_) {
  inner_.owner_ = this;
  ModuleLock();
}

Unknown::~Unknown() { ModuleUnlock(); }

Unknown* Unknown::FromInner(IUnknown* inner) { return static_cast<Inner*>(inner)->owner(); }

HRESULT Unknown::InternalQueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IUnknown* own = FindInterface(iid)) {
    *out = own;
    own->AddRef();  // through the interface, so it reaches the outer unknown
    return S_OK;
  }
  if (iid == IID_IUnknown) {
    *out = &inner_;
    InternalAddRef();
    return S_OK;
  }
  if (iid == IID_ISupportErrorInfo && SupportsErrorInfo()) return MakeTearOff<ErrorInfoImpl>(this, out);
  if (iid == IID_IClassID) return MakeTearOff<ClassIDImpl>(this, out);
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG Unknown::InternalRelease() {
  const ULONG left = --refs_;
  if (left == 0) {
    OnFinalRelease();
    delete this;
  }
  return left;
}

HRESULT Unknown::Inner::QueryInterface(REFIID iid, void** out) {
  return owner()->InternalQueryInterface(iid, out);
}
ULONG Unknown::Inner::AddRef() { return owner()->InternalAddRef(); }
ULONG Unknown::Inner::Release() { return owner()->InternalRelease(); }
Unknown* Unknown::Inner::owner() { return owner_; }

}  // namespace stratix
