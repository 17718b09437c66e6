// A reference-counted object base for components' own COM classes.
//
// ComObject<I1, I2, ...> derives from the listed interfaces, answers their IIDs (and those
// of their base interfaces named by interface_bases) and IUnknown (always with the first
// interface's pointer, the object's identity), and deletes itself when the last reference
// goes. The objects are not aggregatable. A class answers further IIDs through FindExtra.
// Objects start with one reference, owned by their creator; CreateObject hands one out.
#pragma once

#include "platform/com.h"

#include <atomic>
#include <tuple>
#include <utility>

namespace platform {

// Base interfaces (besides IUnknown) that an interface answers for as well.
template <class I>
struct interface_bases {
  using type = std::tuple<>;
};
template <>
struct interface_bases<IPersistStream> {
  using type = std::tuple<IPersist>;
};
template <>
struct interface_bases<IStream> {
  using type = std::tuple<ISequentialStream>;
};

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
    ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

  IUnknown* Identity() { return static_cast<IUnknown*>(static_cast<First*>(this)); }

 protected:
  virtual ~ComObject() = default;
  // Interfaces a class adds beyond its bases (for example interfaces it forwards).
  virtual void* FindExtra(REFIID) { return nullptr; }

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

  template <class I, class... Bases>
  void* MatchBases(REFIID iid, std::tuple<Bases...>*) {
    void* found = nullptr;
    ((found || !(iid == iid_of<Bases>()) ||
      (found = static_cast<Bases*>(static_cast<I*>(this)))),
     ...);
    return found;
  }
  template <class I>
  void* Match(REFIID iid) {
    if (iid == iid_of<I>()) return static_cast<I*>(this);
    return MatchBases<I>(iid, static_cast<typename interface_bases<I>::type*>(nullptr));
  }
  void* Find(REFIID iid) {
    void* found = nullptr;
    ((found || (found = Match<Interfaces>(iid))), ...);
    return found ? found : FindExtra(iid);
  }

  std::atomic<ULONG> refs_{1};
};

// Creates T (which starts with one reference) and hands out its interface iid; the object
// is gone again when it does not answer iid. E_OUTOFMEMORY when T cannot be made.
template <class T, class... Args>
HRESULT CreateObject(REFIID iid, void** out, Args&&... args) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  T* object = nullptr;
  try {
    object = new T(std::forward<Args>(args)...);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  const HRESULT hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

}  // namespace platform
