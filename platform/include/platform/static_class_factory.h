// The class factory of one creatable class of a component that lives as long as the
// component (a static object, never deleted): CreateInstance makes a new T (one reference)
// and hands it out as the asked interface, through the interface I of T.
#pragma once

#include "platform/com.h"

#include <new>

namespace platform {

template <class T, class I>
class StaticClassFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IClassFactory)) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    T* made = nullptr;
    try {
      made = new T;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
    ComPtr<I> object = ComPtr<I>::adopt(static_cast<I*>(made));
    return object->QueryInterface(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace platform
