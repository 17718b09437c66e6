// What the layer keyframe and the scene keyframe share beyond KeyframeBase: integer values
// interpolated in double and truncated, and the keyframe-owned value objects (points,
// vectors, colours) that are made at construction, copied through IClone and compared
// through IClone.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "obcore/obcore.h"

#include <new>
#include <stdexcept>

namespace stratix::keyframe_values {

// x truncated toward zero into a LONG; values beyond the LONG range saturate, NaN is 0.
LONG TruncateToLong(double x);

// a0 + f * (a1 - a0) computed in double, truncated toward zero.
LONG InterpolateTruncated(LONG a0, LONG a1, double f);

// An owned value object of the framework class clsid (ObCreateInstance, OleRun, query I).
// Thrown from a constructor when it cannot be made: the class factory reports the failure.
template <class I>
ComPtr<I> MakeOwned(REFCLSID clsid) {
  ComPtr<I> made;
  const HRESULT hr = ObCreate(clsid, made);
  if (hr == E_OUTOFMEMORY) throw std::bad_alloc();  // the factory reports E_OUTOFMEMORY
  if (!made) throw std::runtime_error("a keyframe value object cannot be created");
  return made;
}

// A copy of source made through its IClone, as I. E_INVALIDARG when source is null or
// its copy does not answer IClone / I.
HRESULT CloneValue(IUnknown* source, REFIID iid, void** out);

template <class I>
HRESULT CloneValue(IUnknown* source, ComPtr<I>& out) {
  ComPtr<I> copy;
  const HRESULT hr = CloneValue(source, iid_of<I>(), copy.put_void());
  if (FAILED(hr)) return hr;
  out = std::move(copy);
  return S_OK;
}

// Gives own the value of source: own's IClone Assign, or, when the two objects are of
// classes that cannot assign each other, own replaced by a copy of source. The keyframe
// never holds the caller's object itself.
template <class I>
HRESULT AssignValue(ComPtr<I>& own, I* source) {
  if (!source) return E_INVALIDARG;
  ComPtr<IClone> target = own.template query<IClone>();
  ComPtr<IClone> from = com_query<IClone>(source);
  if (target && from && SUCCEEDED(target->Assign(from.get()))) return S_OK;
  return CloneValue(source, own);
}

// equal: the two objects hold the same value by a's IClone IsEqual.
HRESULT ValuesEqual(IUnknown* a, IUnknown* b, bool& equal);

}  // namespace stratix::keyframe_values
