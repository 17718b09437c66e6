// The reference-counted object base of the host's classes.
//
// ComObject<I1, I2, ...> derives from the listed interfaces, answers their IIDs and
// IUnknown (always with the first interface's pointer, the object's identity) and deletes
// itself when the last reference goes. A class answers further IIDs through FindExtra.
#pragma once

#include "platform/com.h"

#include <atomic>
#include <new>
#include <tuple>
#include <utility>

namespace vistaro {

template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    void* found = iid == IID_IUnknown ? static_cast<void*>(Identity()) : Find(iid);
    if (!found) return E_NOINTERFACE;
    AddRef();
    *out = found;
    return S_OK;
  }
  ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

  IUnknown* Identity() { return static_cast<IUnknown*>(static_cast<First*>(this)); }

 protected:
  virtual ~ComObject() = default;
  // An interface the class answers beyond its bases, or null.
  virtual void* FindExtra(REFIID) { return nullptr; }

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

  void* Find(REFIID iid) {
    void* found = nullptr;
    ((found || !(iid == iid_of<Interfaces>()) || (found = static_cast<Interfaces*>(this))), ...);
    return found ? found : FindExtra(iid);
  }

  std::atomic<ULONG> refs_{1};
};

// A new T (one reference) held by a ComPtr<T>; empty when memory runs out. Constructors
// of the host's classes throw nothing but std::bad_alloc.
template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args) noexcept {
  try {
    return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
  } catch (...) {
    return {};
  }
}

// Hands object out as interface I (one reference for the caller).
template <class I, class T>
HRESULT HandOut(const ComPtr<T>& object, I** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!object) return E_OUTOFMEMORY;
  *out = static_cast<I*>(object.get());
  (*out)->AddRef();
  return S_OK;
}

}  // namespace vistaro

// A class that adds interfaces of its own to a ComObject-based class routes their
// IUnknown operations to that base.
#define VISTARO_FORWARD_IUNKNOWN(Base)                                                        \
  HRESULT QueryInterface(REFIID iid, void** out) override { return Base::QueryInterface(iid, out); } \
  ULONG AddRef() override { return Base::AddRef(); }                                          \
  ULONG Release() override { return Base::Release(); }
