/*
 * Answers the queries of the two tear-offs: error information is confirmed for every interface,
 * while class identity comes from the owner and its ProgID from COM's registration.
 */
#include "module/tear_offs.h"

#include "platform/bstr.h"
#include "platform/kernel.h"
#include "platform/ole.h"

#include <memory>

namespace stratix {

HRESULT ErrorInfoImpl::InterfaceSupportsErrorInfo(REFIID) { return S_OK; }

HRESULT ClassIDImpl::GetCLSID(CLSID* clsid) { return owner()->GetClassID(clsid); }

HRESULT ClassIDImpl::GetProgID(BSTR* progId) {
  if (!progId) return E_POINTER;
  *progId = nullptr;
  CLSID clsid;
  // An owner's failure becomes E_FAIL here, whereas a failed ProgID lookup below keeps its own
  // code.
  if (FAILED(GetCLSID(&clsid))) return E_FAIL;

  LPOLESTR registered = nullptr;
  const HRESULT hr = ProgIDFromCLSID(clsid, &registered);
  if (FAILED(hr)) return hr;
  // COM allocated the text; the caller receives a BSTR copy of it.
  const std::unique_ptr<OLECHAR, decltype(&CoTaskMemFree)> owned(registered, &CoTaskMemFree);
  // Covers a lookup that succeeds without giving any text.
  if (!owned) return E_FAIL;
  *progId = SysAllocString(owned.get());
  return *progId ? S_OK : E_OUTOFMEMORY;
}

}  // namespace stratix
