// What the track and environment wrappers share: calling the generic object they wrap.
// While no generic object is wrapped (its creation failed) a forwarded operation reports
// E_UNEXPECTED; when the wrapped object does not answer the interface an operation needs,
// E_NOINTERFACE. Neither ever calls through a null pointer.
#pragma once

#include "module/call_guard.h"
#include "platform/com.h"

namespace stratix {

// f(inner) when an inner object is wrapped.
template <class Inner, class F>
HRESULT CallInner(const ComPtr<Inner>& inner, F&& f) {
  if (!inner) return E_UNEXPECTED;
  return GuardCall([&] { return f(inner.get()); });
}

// f(inner queried for I), the queried interface released after the call.
template <class I, class Inner, class F>
HRESULT CallInnerAs(const ComPtr<Inner>& inner, F&& f) {
  if (!inner) return E_UNEXPECTED;
  const ComPtr<I> face = inner.template query<I>();
  if (!face) return E_NOINTERFACE;
  return GuardCall([&] { return f(face.get()); });
}

}  // namespace stratix
