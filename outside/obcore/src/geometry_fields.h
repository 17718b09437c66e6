// What the point and envelope classes share: handing out one coordinate, and the
// z-awareness flag behind IGeoZAware (a property of use, copied with the value but not
// compared).
#pragma once

#include "platform/com.h"

namespace obcore {

// *out = value; E_POINTER for a null out.
inline HRESULT GetField(double value, double* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// IGeoZAware's state; new geometry is not z-aware.
class ZAwareFlag {
 public:
  HRESULT Get(VARIANT_BOOL* aware) const {
    if (!aware) return E_POINTER;
    *aware = on_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT Set(VARIANT_BOOL aware) {
    on_ = aware != VARIANT_FALSE;
    return S_OK;
  }

 private:
  bool on_ = false;
};

}  // namespace obcore
