// What the track and the environment answer alike on IPersistStream, IDocumentVersionSupport
// and IKxAnimationContainerBinding.
#pragma once

#include "platform/com.h"

#include <new>

namespace kxanimation {

// The stream formats are the same for every document version: supported, no stand-in.
inline HRESULT SupportsEveryDocumentVersion(VARIANT_BOOL* supported) {
  if (!supported) return E_POINTER;
  *supported = VARIANT_TRUE;
  return S_OK;
}
inline HRESULT NoStandIn(IUnknown** standIn) { return standIn ? S_OK : E_POINTER; }

// The container (one reference), or S_FALSE and null.
inline HRESULT HandOutContainer(IUnknown* container, IUnknown** out) {
  if (!out) return E_POINTER;
  *out = container;
  if (!container) return S_FALSE;
  container->AddRef();
  return S_OK;
}

// Load: read(stream, state) fills a new State; only a complete read replaces target, and
// the object is then clean. std::bad_alloc: E_OUTOFMEMORY.
template <class State, class Read>
HRESULT LoadState(IStream* stream, State& target, bool& dirty, Read read) {
  if (!stream) return E_POINTER;
  try {
    State state;
    const HRESULT hr = read(stream, state);
    if (FAILED(hr)) return hr;
    target = std::move(state);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  dirty = false;
  return S_OK;
}

// Save: write(stream); a successful save with clearDirty leaves the object clean.
template <class Write>
HRESULT SaveState(IStream* stream, BOOL clearDirty, bool& dirty, Write write) {
  if (!stream) return E_POINTER;
  HRESULT hr;
  try {
    hr = write(stream);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (SUCCEEDED(hr) && clearDirty) dirty = false;
  return hr;
}

}  // namespace kxanimation
