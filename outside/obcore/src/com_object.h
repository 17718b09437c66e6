// The object base of the framework's own classes (platform::ComObject) and the helpers
// that create them.
#pragma once

#include "platform/com.h"
#include "platform/com_object.h"
#include "stratix/host/geometry.h"

#include <new>
#include <tuple>
#include <utility>

// IObjectStream answers for the stream interfaces it extends.
template <>
struct platform::interface_bases<IObjectStream> {
  using type = std::tuple<IStream, ISequentialStream>;
};

namespace obcore {

using platform::ComObject;
using platform::CreateObject;

// A new T held by a ComPtr of the interface I (empty when out of memory).
template <class T, class I, class... Args>
ComPtr<I> MakeObject(Args&&... args) noexcept {
  try {
    return ComPtr<I>::adopt(static_cast<I*>(new T(std::forward<Args>(args)...)));
  } catch (...) {
    return {};
  }
}

}  // namespace obcore
