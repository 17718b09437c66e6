// Class factories that live as long as their component (static objects, never deleted, so
// their reference counts never reach 0 and they keep no server lock):
// - StaticClassFactory<T, I>: CreateInstance makes a new T (one reference) and hands it
//   out as the asked interface, through the interface I of T;
// - StaticCreatorFactory: CreateInstance calls a creation function of the shape
//   HRESULT (REFIID, void**), for classes that are made where they are defined.
// Neither supports aggregation.
#pragma once

#include "platform/com.h"

#include <new>

namespace platform {

// What every static factory answers besides CreateInstance.
class StaticFactoryBase : public IClassFactory {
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
  HRESULT LockServer(BOOL) override { return S_OK; }

 protected:
  constexpr StaticFactoryBase() = default;
  ~StaticFactoryBase() = default;
};

template <class T, class I>
class StaticClassFactory final : public StaticFactoryBase {
 public:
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
};

class StaticCreatorFactory final : public StaticFactoryBase {
 public:
  using Creator = HRESULT (*)(REFIID iid, void** out);
  explicit constexpr StaticCreatorFactory(Creator create) : create_(create) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, out);
  }

 private:
  Creator create_;
};

}  // namespace platform
