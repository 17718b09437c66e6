// Keeps C++ exceptions inside the library: an interface operation runs its body through
// GuardCall, so std::bad_alloc becomes E_OUTOFMEMORY and anything else E_FAIL.
#pragma once

#include "platform/types.h"

#include <new>

namespace stratix {

template <class Body>
HRESULT GuardCall(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace stratix
