// The class factory of an ordinary class: one new object per CreateInstance.
#pragma once

#include "module/diagnostics.h"
#include "module/unknown.h"

#include <atomic>
#include <new>

namespace stratix {

// Runs make() and turns what a constructor may throw into the factory's HRESULT:
// std::bad_alloc -> E_OUTOFMEMORY, anything else -> E_FAIL.
template <class Make>
HRESULT ConstructObject(Make make) noexcept {
  try {
    make();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

template <class T>
class ClassFactory : public IClassFactory {
 public:
  ClassFactory() = default;
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer && iid != IID_IUnknown)
      return Refuse(CLASS_E_NOAGGREGATION, {"ClassFactory", &IID_IClassFactory}, "CreateInstance",
                    "an aggregated object is asked for other than IUnknown", iid);

    T* object = nullptr;
    const HRESULT made = ConstructObject([&] { object = new T(outer); });
    if (FAILED(made)) return made;

    // An aggregator receives the internal unknown with the object's one reference.
    if (outer) {
      *out = object->InnerUnknown();
      return S_OK;
    }
    const HRESULT hr = object->InternalQueryInterface(iid, out);
    if (FAILED(hr)) {
      delete static_cast<Unknown*>(object);  // never handed out: destroyed without a Release
      return hr;
    }
    object->InternalRelease();  // 2 -> 1: only the caller's reference is left
    return hr;
  }

  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ModuleLock();
    else
      ModuleUnlock();
    return S_OK;
  }

  virtual ~ClassFactory() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace stratix
