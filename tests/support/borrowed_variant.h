// A VARIANT that lends an object to a call taking one by value. Header only (the
// benchmarks use it as well).
#pragma once

#include "platform/variant.h"

namespace test_support {

// VT_UNKNOWN holding `object` without a reference: not to be cleared.
inline VARIANT ObjectArg(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = object;
  return v;
}

}  // namespace test_support
