// The IUnknown of the hand-made objects tests and benchmarks hand to the library
// (wrappers, stand-ins, small hosts): reference counted from one (hand it over with
// ComPtr<I>::adopt), deleted with its last reference.
#pragma once

#include "platform/com.h"

#include <atomic>

namespace test_support {

// The reference count of both kinds of object below.
class TestReferences {
 public:
  ULONG Add() { return ++refs_; }
  // The count left; the caller deletes the object at 0.
  ULONG Drop() { return --refs_; }

 private:
  std::atomic<ULONG> refs_{1};
};

// Answers IUnknown, Interface and the interfaces Interface derives from that are listed as
// Bases.
//   class ShortStream final : public test_support::TestObject<IStream, ISequentialStream> {...};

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
  ULONG AddRef() override { return refs_.Add(); }
  ULONG Release() override {
    const ULONG left = refs_.Drop();
    if (left == 0) delete this;
    return left;
  }

 protected:
  TestObject() = default;
  virtual ~TestObject() = default;

 private:
  TestReferences refs_;
};

// An object that implements several interfaces side by side (each a base class of its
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
  ULONG AddRef() override { return refs_.Add(); }
  ULONG Release() override {
    const ULONG left = refs_.Drop();
    if (left == 0) delete this;
    return left;
  }

 protected:
  TestObjectOf() = default;
  virtual ~TestObjectOf() = default;

 private:
  TestReferences refs_;
};

}  // namespace test_support
