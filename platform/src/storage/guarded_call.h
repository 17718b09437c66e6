// Keeps exceptions inside: every storage interface method runs its body through GuardedCall.
#pragma once

#include "platform/types.h"

#include <new>

namespace platform::storage {

template <class Body>
HRESULT GuardedCall(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace platform::storage
