// The IUnknown of the hand-made objects tests and benchmarks hand to the library
// (wrappers, stand-ins, small hosts): reference counted from one (hand it over with
// ComPtr<I>::adopt), deleted with its last reference.
#pragma once

#include "platform/com.h"

#include <atomic>

namespace test_support {

// An object that implements one or more interfaces side by side (each a base class of its
// own): it answers IUnknown (as the first) and each of them.
//   class Layer final : public test_support::TestObjectOf<IHostLayer, ILayerExtensions> {...};
template <class First, class... Others>
class TestObjectOf : public First, public Others... {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == iid_of<First>()) {
      *out = static_cast<First*>(this);
    } else {
      ((iid == iid_of<Others>() && !*out ? (*out = static_cast<Others*>(this)) : nullptr), ...);
    }
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  TestObjectOf() = default;
  virtual ~TestObjectOf() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// An object of one interface that also answers the interfaces it derives from that are
// listed as Bases.
//   class ShortStream final : public test_support::TestObject<IStream, ISequentialStream> {...};
template <class Interface, class... Bases>
class TestObject : public TestObjectOf<Interface> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (out && ((iid == iid_of<Bases>()) || ...)) {
      *out = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    return TestObjectOf<Interface>::QueryInterface(iid, out);
  }
};

}  // namespace test_support
