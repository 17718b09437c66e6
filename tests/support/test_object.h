// The IUnknown of the hand-made objects tests hand to the library (wrappers, stand-ins):
// reference counted from one (hand it over with ComPtr<I>::adopt), deleted with its last
// reference, answering IUnknown, Interface and the interfaces Interface derives from that
// are listed as Bases.
//   class ShortStream final : public test_support::TestObject<IStream, ISequentialStream> {...};
#pragma once

#include "platform/com.h"

#include <atomic>

namespace test_support {

template <class Interface, class... Bases>
class TestObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown || iid == iid_of<Interface>() || ((iid == iid_of<Bases>()) || ...)))
      return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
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
  TestObject() = default;
  virtual ~TestObject() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace test_support
