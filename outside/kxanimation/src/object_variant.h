// The object argument of the keyframe and type operations: a VT_UNKNOWN VARIANT that
// lends the object for one call (no reference; never cleared).
#pragma once

#include "platform/variant.h"

namespace kxanimation {

inline VARIANT BorrowedObject(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = object;
  return v;
}

}  // namespace kxanimation
