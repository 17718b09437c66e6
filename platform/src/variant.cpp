// VARIANT lifetime: initialise, clear (releasing what the variant owns) and deep copy.
#include "platform/variant.h"

#include "platform/bstr.h"
#include "variant_types.h"

using platform::detail::IsKnownVarType;

void VariantInit(VARIANT* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // Refused before anything is released, leaving v as it was. A VARIANT must therefore be
  // initialised before its first clear.
  if (!IsKnownVarType(v->vt)) return DISP_E_BADVARTYPE;
  switch (v->vt) {  // references (VT_BYREF) own nothing
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (v->punkVal) v->punkVal->Release();
      break;
    default:
      break;
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  // Without this test, copying an interface onto itself would release the reference before the
  // copy had added its own.
  if (dest == src) return S_OK;
  if (!IsKnownVarType(src->vt)) return DISP_E_BADVARTYPE;
  VARIANT copy = *src;
  if (src->vt == VT_BSTR && src->bstrVal) {
    // Copying by byte length keeps embedded NULs and an odd last byte. It happens before dest is
    // cleared, so running out of memory leaves dest intact.
    copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(src->bstrVal),
                                         SysStringByteLen(src->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  }
  // dest must already hold a known type. If it is refused, the new string has no other owner and
  // is freed here.
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
    if (copy.vt == VT_BSTR) SysFreeString(copy.bstrVal);
    return hr;
  }
  if ((copy.vt == VT_UNKNOWN || copy.vt == VT_DISPATCH) && copy.punkVal) copy.punkVal->AddRef();
  *dest = copy;
  return S_OK;
}
