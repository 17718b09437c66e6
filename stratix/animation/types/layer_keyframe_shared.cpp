/*
 * Blends integers by way of double, and copies and compares value objects through IClone alone, so
 * callers need not know their classes.
 */
#include "animation/types/layer_keyframe_shared.h"

#include <cmath>
#include <limits>

namespace stratix::keyframe_values {

LONG TruncateToLong(double x) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  if (t >= static_cast<double>(std::numeric_limits<LONG>::max()))
    return std::numeric_limits<LONG>::max();
  if (t <= static_cast<double>(std::numeric_limits<LONG>::min()))
    return std::numeric_limits<LONG>::min();
  return static_cast<LONG>(t);
}

LONG InterpolateTruncated(LONG a0, LONG a1, double f) {
  // Widened before subtracting, so distant endpoints cannot overflow LONG. From 10 to 20 at 0.37
  // gives 13.7, hence 13.
  const double from = a0;
  return TruncateToLong(from + f * (static_cast<double>(a1) - from));
}

HRESULT CloneValue(IUnknown* source, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ComPtr<IClone> clone = com_query<IClone>(source);
  if (!clone) return E_INVALIDARG;
  ComPtr<IClone> copy;
  const HRESULT hr = clone->Clone(copy.put());
  if (FAILED(hr)) return hr;
  if (!copy) return E_FAIL;
  // On success the caller owns the reference in out.
  return SUCCEEDED(copy->QueryInterface(iid, out)) && *out ? S_OK : E_INVALIDARG;
}

HRESULT ValuesEqual(IUnknown* a, IUnknown* b, bool& equal) {
  equal = false;
  ComPtr<IClone> left = com_query<IClone>(a);
  ComPtr<IClone> right = com_query<IClone>(b);
  // equal stays false on this failure.
  if (!left || !right) return E_FAIL;
  VARIANT_BOOL same = VARIANT_FALSE;
  const HRESULT hr = left->IsEqual(right.get(), &same);
  if (FAILED(hr)) return hr;
  equal = same != VARIANT_FALSE;
  return S_OK;
}

}  // namespace stratix::keyframe_values
