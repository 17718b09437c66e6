// The object base of the host's classes (platform::ComObject) and the helpers that create
// and hand them out.
#pragma once

#include "platform/com.h"
#include "platform/com_object.h"

#include <new>
#include <utility>

namespace vistaro {

using platform::ComObject;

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

// The host's own object of class T behind any interface of it: the object answers the
// private iid (never handed outside) with its T pointer. Empty for other objects.
template <class T>
ComPtr<T> OwnObject(IUnknown* any, REFIID iid) {
  void* object = nullptr;
  if (!any || FAILED(any->QueryInterface(iid, &object)) || !object) return {};
  return ComPtr<T>::adopt(static_cast<T*>(object));
}

}  // namespace vistaro

// A class that adds interfaces of its own to a ComObject-based class routes their
// IUnknown operations to that base.
#define VISTARO_FORWARD_IUNKNOWN(Base)                                                        \
  HRESULT QueryInterface(REFIID iid, void** out) override { return Base::QueryInterface(iid, out); } \
  ULONG AddRef() override { return Base::AddRef(); }                                          \
  ULONG Release() override { return Base::Release(); }
