// IClone for the framework's value classes (point, envelope, vector, colour, uid,
// polyline). A class names itself and its ComObject base:
//   class Point final : public CloneSupport<Point, ComObject<IGeoPoint, IClone>> { ... };
// and provides CopyValueFrom(const Point&) (which may throw std::bad_alloc) and
// SameValue(const Point&). Another class's
// object is recognised by dynamic_cast on the concrete class, never by the caller's word.
#pragma once

#include "com_object.h"

#include <cmath>
#include <new>

namespace obcore {

// Exact equality of doubles where two NaNs (empty coordinates) count as equal.
inline bool SameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

template <class Derived, class Base>
class CloneSupport : public Base {
 public:
  HRESULT Clone(IClone** copy) override {
    if (!copy) return E_POINTER;
    *copy = nullptr;
    ComPtr<IClone> made = MakeObject<Derived, IClone>();
    if (!made) return E_OUTOFMEMORY;
    try {
      static_cast<Derived*>(made.get())->CopyValueFrom(Self());
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    *copy = made.detach();
    return S_OK;
  }
  HRESULT Assign(IClone* source) override {
    const Derived* other = Same(source);
    if (!other) return E_INVALIDARG;
    try {
      if (other != &Self()) Self().CopyValueFrom(*other);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  HRESULT IsEqual(IClone* other, VARIANT_BOOL* equal) override {
    if (!equal) return E_POINTER;
    *equal = VARIANT_FALSE;
    if (!other) return E_INVALIDARG;
    const Derived* same = Same(other);
    if (same && Self().SameValue(*same)) *equal = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT IsIdentical(IClone* other, VARIANT_BOOL* identical) override {
    if (!identical) return E_POINTER;
    *identical = other && com_same_object(this->Identity(), other) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }

 private:
  Derived& Self() { return *static_cast<Derived*>(this); }
  static const Derived* Same(IClone* object) {
    return object ? dynamic_cast<const Derived*>(object) : nullptr;
  }
};

}  // namespace obcore
