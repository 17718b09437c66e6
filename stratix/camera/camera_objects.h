// Creation of the outside geometry objects the camera hands out or keeps.
#pragma once

#include "platform/com.h"
#include "platform/ole.h"
#include "obcore/obcore.h"

namespace stratix {

// ObCreateInstance(clsid, no outer, context 23, IID_IUnknown), OleRun, then a query for I.
// Returns the first failure of that chain (E_NOINTERFACE when the object does not answer
// I, E_FAIL when a step fails without saying why); `out` stays empty on failure.
template <class I>
HRESULT CreateOutsideObject(REFCLSID clsid, ComPtr<I>& out) {
  out.reset();
  ComPtr<IUnknown> unknown;
  HRESULT hr = ObCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.put_void());
  if (FAILED(hr)) return hr;
  if (!unknown) return E_FAIL;
  hr = OleRun(unknown.get());
  if (FAILED(hr)) return hr;
  hr = unknown.query_to(out.put());
  if (FAILED(hr)) return hr;
  return out ? S_OK : E_FAIL;
}

}  // namespace stratix
