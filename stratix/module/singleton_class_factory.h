// The class factory of a per-thread singleton class: every CreateInstance on one thread
// yields the same object; other threads get their own. No aggregation.
#pragma once

#include "stratix/interfaces/module.h"
#include "module/class_factory.h"
#include "module/singleton_instances.h"

namespace stratix {

template <class T>
class SingletonClassFactory : public ClassFactory<T>, public ISingleton {
 public:
  SingletonClassFactory() : instances_(&MakeInstance) {}

  // IUnknown of both bases: the factory's.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_ISingleton) {
      *out = static_cast<ISingleton*>(this);
      AddRef();
      return S_OK;
    }
    return ClassFactory<T>::QueryInterface(iid, out);
  }
  ULONG AddRef() override { return ClassFactory<T>::AddRef(); }
  ULONG Release() override { return ClassFactory<T>::Release(); }

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    return instances_.CreateFor(GetCurrentThreadId(), outer, iid, out);
  }
  HRESULT ReleaseThreadInstance() override { return instances_.ReleaseFor(GetCurrentThreadId()); }

  // The thread-instance table, for tests that drive it with chosen thread identifiers.
  SingletonInstances& Instances() { return instances_; }

 private:
  static Unknown* MakeInstance() { return new T(nullptr); }

  SingletonInstances instances_;
};

}  // namespace stratix
