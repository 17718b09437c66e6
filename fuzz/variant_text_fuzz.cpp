// VARIANT text conversion (VariantChangeTypeEx), input shape in input_formats.h; the run
// uses a user locale with a decimal comma, so both separators are met.
//   - text converted to a type, printed (VT_BSTR) and read again gives the same value
//     (bit for bit for doubles and floats), and printing that gives the same text;
//   - a conversion in place (dest == src) gives what a conversion into another VARIANT
//     gives, and a failed conversion leaves dest as it was;
//   - a finite double printed in either locale reads back bit-exact.
#include "fuzz_support.h"
#include "input_formats.h"

#include "platform/bstr.h"
#include "platform/variant.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Owns a VARIANT for the length of a scope.
struct Owned {
  Owned() { VariantInit(&v); }
  ~Owned() { VariantClear(&v); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  VARIANT v;
};

bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_BSTR:
      return SysStringLen(a.bstrVal) == SysStringLen(b.bstrVal) &&
             std::memcmp(a.bstrVal, b.bstrVal, SysStringLen(a.bstrVal) * sizeof(OLECHAR)) == 0;
    case VT_R4:
      return std::memcmp(&a.fltVal, &b.fltVal, sizeof a.fltVal) == 0;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return a.uiVal == b.uiVal;
    case VT_UI1:
      return a.bVal == b.bVal;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      return a.ulVal == b.ulVal;
    default:  // VT_R8, VT_I8, VT_UI8: the 8 bytes
      return a.llVal == b.llVal;
  }
}

HRESULT Convert(VARIANT* dest, const VARIANT& src, LCID lcid, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, &src, lcid, flags, vt);
}

// A finite value of type T (VT_R8 or VT_R4) printed and read back bit-exact.
template <class T>
void CheckPrintsBack(T value, VARTYPE vt, T VARIANT::*member, LCID lcid) {
  if (!std::isfinite(value)) return;
  Owned number, text, back;
  number.v.vt = vt;
  number.v.*member = value;
  FUZZ_CHECK(SUCCEEDED(Convert(&text.v, number.v, lcid, 0, VT_BSTR)));
  FUZZ_CHECK(SUCCEEDED(Convert(&back.v, text.v, lcid, 0, vt)));
  FUZZ_CHECK(std::memcmp(&(back.v.*member), &value, sizeof value) == 0);
}

void CheckDouble(double value, LCID lcid) {
  CheckPrintsBack(value, VT_R8, &VARIANT::dblVal, lcid);
  if (std::isfinite(value)) CheckPrintsBack(float(value), VT_R4, &VARIANT::fltVal, lcid);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const LCID lcid = fuzz::kVariantLocales[data[1] & 3];
  if (data[0] & fuzz::kVariantDoubleMode) {
    if (size < 10) return 0;
    double value = 0;
    std::memcpy(&value, data + 2, sizeof value);
    CheckDouble(value, lcid);
    return 0;
  }
  const VARTYPE vt = fuzz::kVariantTargets[data[0] % std::size(fuzz::kVariantTargets)];
  const USHORT flags = USHORT((data[1] >> 2) & 0x1F);
  const std::u16string text = fuzz::Utf16Of(data + 2, size - 2);

  Owned source;
  source.v.vt = VT_BSTR;
  source.v.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
  FUZZ_CHECK(source.v.bstrVal);

  // Into a VARIANT holding something else: on failure it keeps it.
  Owned converted;
  converted.v.vt = VT_I4;
  converted.v.lVal = 0x5EED;
  const HRESULT hr = Convert(&converted.v, source.v, lcid, flags, vt);
  if (FAILED(hr)) FUZZ_CHECK(converted.v.vt == VT_I4 && converted.v.lVal == 0x5EED);

  Owned inPlace;
  FUZZ_CHECK(SUCCEEDED(VariantCopy(&inPlace.v, &source.v)));
  FUZZ_CHECK(VariantChangeTypeEx(&inPlace.v, &inPlace.v, lcid, flags, vt) == hr);
  if (FAILED(hr)) {
    FUZZ_CHECK(SameValue(inPlace.v, source.v));
    return 0;
  }
  FUZZ_CHECK(SameValue(inPlace.v, converted.v));

  Owned printed, reread, reprinted;
  if (FAILED(Convert(&printed.v, converted.v, lcid, flags, VT_BSTR))) return 0;
  FUZZ_CHECK(SUCCEEDED(Convert(&reread.v, printed.v, lcid, flags, vt)));
  FUZZ_CHECK(SameValue(reread.v, converted.v));
  FUZZ_CHECK(SUCCEEDED(Convert(&reprinted.v, reread.v, lcid, flags, VT_BSTR)));
  FUZZ_CHECK(SameValue(reprinted.v, printed.v));
  if (vt == VT_R8) CheckDouble(converted.v.dblVal, lcid);
  return 0;
}
