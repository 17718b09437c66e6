// Number <-> text of the value conversion: the framework's VARIANT conversions under the
// user's default locale.
#include "animation/keyframes/value_conversion.h"

#include "obcore/obcore.h"

namespace stratix::value_conversion {

namespace {

template <class Number>
BSTR NumberToText(Number value) {
  Variant number(value);
  if (FAILED(number.ChangeType(VT_BSTR)) || number.get().vt != VT_BSTR) return nullptr;
  const BSTR text = number.get().bstrVal;
  return SysAllocStringLen(text ? text : u"", SysStringLen(text));
}

// The text in a string VARIANT, converted in place to vt; false when it does not read.
bool TextToNumber(BSTR text, VARTYPE vt, VARIANT& out) {
  Variant value(text ? static_cast<const OLECHAR*>(text) : u"");
  VARIANT& raw = value.raw();
  if (FAILED(VariantChangeTypeEx(&raw, &raw, LOCALE_USER_DEFAULT, 0, vt)) || raw.vt != vt)
    return false;
  out = raw;  // a number: nothing owned is copied
  return true;
}

}  // namespace

BSTR LongToText(LONG value) { return NumberToText(value); }
BSTR DoubleToText(double value) { return NumberToText(value); }

LONG TextToLong(BSTR text) {
  VARIANT number;
  return TextToNumber(text, VT_I4, number) ? number.lVal : 0;
}

double TextToDouble(BSTR text) {
  VARIANT number;
  return TextToNumber(text, VT_R8, number) ? number.dblVal : 0.0;
}

}  // namespace stratix::value_conversion
