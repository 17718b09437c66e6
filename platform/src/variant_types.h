// Which VARTYPEs the platform's VARIANT functions know.
#pragma once

#include "platform/variant.h"

namespace platform::detail {

// A type VariantClear / VariantCopy can hold: the scalar, text and interface types and
// references (VT_BYREF) to them or to a VARIANT.
constexpr bool IsKnownVarType(VARTYPE vt) {
  const bool byref = (vt & VT_BYREF) != 0;
  switch (vt & ~VT_BYREF) {
    case VT_EMPTY:
    case VT_NULL:
      return !byref;
    case VT_VARIANT:
      return byref;
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BSTR: case VT_DISPATCH:
    case VT_ERROR: case VT_BOOL: case VT_UNKNOWN: case VT_UI1: case VT_UI2: case VT_UI4:
    case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

}  // namespace platform::detail
