// VariantChangeType(Ex): conversions between the scalar, text and interface types.
// The result is built in a separate VARIANT and only stored into dest on success, so a
// failed conversion leaves dest as it was and leaks nothing.
#include "platform/variant.h"

#include "platform/bstr.h"
#include "number_text.h"
#include "variant_types.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace {

using platform::detail::IsKnownVarType;

// A numeric value in the widest form of its kind.
struct Number {
  // Selects the field that counts: i for Signed, u for Unsigned, d for Real and Single. Single
  // marks a value that came from a float, so that FormatNumber formats it as one: 0.1f widened to
  // double is about 0.100000001490116, digits that a float's text should not show.
  enum class Kind { Signed, Unsigned, Real, Single } kind = Kind::Signed;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
};

Number SignedNumber(int64_t v) { return {Number::Kind::Signed, v, 0, 0}; }
Number UnsignedNumber(uint64_t v) { return {Number::Kind::Unsigned, 0, v, 0}; }
Number RealNumber(double v) { return {Number::Kind::Real, 0, 0, v}; }
Number SingleNumber(float v) { return {Number::Kind::Single, 0, 0, v}; }

struct IntegerType {
  VARTYPE vt;
  bool isSigned;
  int bits;
};

// IsTarget and Convert both search this table, so a type added here becomes an accepted target at
// once. It then needs a case in StoreInteger too, or it is stored through the 64-bit default.
constexpr IntegerType kIntegerTypes[] = {
    {VT_I2, true, 16},   {VT_I4, true, 32},    {VT_INT, true, 32},   {VT_I8, true, 64},
    {VT_UI1, false, 8},  {VT_UI2, false, 16},  {VT_UI4, false, 32},  {VT_UINT, false, 32},
    {VT_UI8, false, 64},
};

const IntegerType* FindIntegerType(VARTYPE vt) {
  for (const auto& type : kIntegerTypes)
    if (type.vt == vt) return &type;
  return nullptr;
}

// References and VT_VARIANT are not targets. VT_NULL and VT_ERROR are, though Convert reaches them
// from very few source types.
bool IsTarget(VARTYPE vt) {
  return vt == VT_EMPTY || vt == VT_NULL || vt == VT_ERROR || vt == VT_R4 || vt == VT_R8 ||
         vt == VT_BOOL || vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH ||
         FindIntegerType(vt);
}

// A plain (non-reference) view of v: VT_BYREF values are read through their pointer.
// The view owns nothing.
HRESULT Dereference(const VARIANT& v, VARIANT& view) {
  // A shallow copy: strings and interfaces still belong to v, so the view must not be cleared and
  // must not outlive v.
  view = v;
  if (!(v.vt & VT_BYREF)) return S_OK;
  if (!v.byref) return E_INVALIDARG;
  const VARTYPE vt = v.vt & ~VT_BYREF;
  if (vt == VT_VARIANT) {
    const VARIANT& inner = *static_cast<const VARIANT*>(v.byref);
    // One level of indirection is followed. A referenced VARIANT that is itself a reference is
    // refused.
    if ((inner.vt & VT_BYREF) || !IsKnownVarType(inner.vt)) return DISP_E_BADVARTYPE;
    view = inner;
    return S_OK;
  }
  view.vt = vt;
  // Zeroed because the copy below may fill only the first bytes of the union.
  view.llVal = 0;
  std::size_t size = 0;
  switch (vt) {
    case VT_I2: case VT_UI2: case VT_BOOL: size = 2; break;
    case VT_UI1: size = 1; break;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: size = 4; break;
    case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH: size = sizeof(void*); break;
    default: size = 8; break;  // VT_R8, VT_I8, VT_UI8
  }
  // The union's members share one address, so copying `size` bytes there sets the member that vt
  // names. A VT_I2 reference copies two bytes into iVal.
  std::memcpy(&view.llVal, v.byref, size);
  return S_OK;
}

std::u16string_view TextOf(const VARIANT& v) {
  // Uses the stored length, so embedded NULs are part of the text and a null string gives an empty
  // view.
  return std::u16string_view(v.bstrVal, SysStringLen(v.bstrVal));
}

// Integral text stays exact for integer targets; real targets read the text as a real
// number directly (so "-0" keeps its sign and large values round once).
HRESULT TextToNumber(std::u16string_view text, LCID lcid, VARTYPE target, Number& out) {
  const bool single = target == VT_R4;
  auto scanned = platform::detail::ScanNumber(text, platform::detail::DecimalSeparator(lcid));
  if (!scanned) return DISP_E_TYPEMISMATCH;
  // Tries signed, then unsigned, then real. "18446744073709551615" overflows int64_t but fits
  // uint64_t. "18446744073709551616" fits neither and goes on as a double, which ToInteger reports
  // as overflow while ToBool can still call it true.
  if (scanned->integral && target != VT_R4 && target != VT_R8) {
    const std::string& s = scanned->ascii;
    int64_t i;
    if (auto r = std::from_chars(s.data(), s.data() + s.size(), i); r.ec == std::errc()) {
      out = SignedNumber(i);
      return S_OK;
    }
    uint64_t u;
    if (auto r = std::from_chars(s.data(), s.data() + s.size(), u); r.ec == std::errc()) {
      out = UnsignedNumber(u);
      return S_OK;
    }
  }
  if (single) {
    auto value = platform::detail::ReadFloat(scanned->ascii);
    if (!value) return DISP_E_OVERFLOW;
    out = SingleNumber(*value);
  } else {
    auto value = platform::detail::ReadDouble(scanned->ascii);
    if (!value) return DISP_E_OVERFLOW;
    out = RealNumber(*value);
  }
  return S_OK;
}

// The value of v as a number; text is parsed (as a float when the target is VT_R4).
HRESULT ToNumber(const VARIANT& v, LCID lcid, VARTYPE target, Number& out) {
  switch (v.vt) {
    // An empty VARIANT counts as zero for numbers and as False for VT_BOOL; ToText handles it
    // separately.
    case VT_EMPTY: out = SignedNumber(0); return S_OK;
    case VT_I2: out = SignedNumber(v.iVal); return S_OK;
    case VT_I4: out = SignedNumber(v.lVal); return S_OK;
    case VT_INT: out = SignedNumber(v.intVal); return S_OK;
    case VT_I8: out = SignedNumber(v.llVal); return S_OK;
    case VT_UI1: out = UnsignedNumber(v.bVal); return S_OK;
    case VT_UI2: out = UnsignedNumber(v.uiVal); return S_OK;
    case VT_UI4: out = UnsignedNumber(v.ulVal); return S_OK;
    case VT_UINT: out = UnsignedNumber(v.uintVal); return S_OK;
    // VT_UI8 is read through the signed member, and the cast restores its upper half: a stored -1
    // becomes 18446744073709551615.
    case VT_UI8: out = UnsignedNumber(static_cast<uint64_t>(v.llVal)); return S_OK;
    case VT_R4: out = SingleNumber(v.fltVal); return S_OK;
    case VT_R8: out = RealNumber(v.dblVal); return S_OK;
    // Any nonzero boolVal becomes -1, so True converts to -1 in signed and real types and
    // overflows in unsigned ones.
    case VT_BOOL: out = SignedNumber(v.boolVal ? -1 : 0); return S_OK;
    case VT_BSTR: return TextToNumber(TextOf(v), lcid, target, out);
    default: return DISP_E_TYPEMISMATCH;  // VT_NULL, VT_ERROR, interfaces
  }
}

// Round to nearest, ties to even.
double RoundHalfEven(double x) {
  const double r = std::round(x);
  // std::round takes halves away from zero, so exact halves are handled here: 2.5 gives 2 *
  // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return r;
}

// Keeps the low bits that fit vt and checks nothing, so the caller must have tested the range. A
// negative value arrives sign-extended: -1 comes in as all ones and narrows back to -1.
void StoreInteger(VARIANT& out, VARTYPE vt, uint64_t bits) {
  out.vt = vt;
  switch (vt) {
    case VT_I2: out.iVal = static_cast<SHORT>(bits); break;
    case VT_I4: out.lVal = static_cast<LONG>(bits); break;
    case VT_INT: out.intVal = static_cast<INT>(bits); break;
    case VT_UI1: out.bVal = static_cast<BYTE>(bits); break;
    case VT_UI2: out.uiVal = static_cast<USHORT>(bits); break;
    case VT_UI4: out.ulVal = static_cast<ULONG>(bits); break;
    case VT_UINT: out.uintVal = static_cast<UINT>(bits); break;
    default: out.llVal = static_cast<LONGLONG>(bits); break;  // VT_I8, VT_UI8
  }
}

HRESULT ToInteger(const Number& n, const IntegerType& type, VARIANT& out) {
  // One bit of a signed type is the sign: VT_I2 has 15 magnitude bits and the range -32768 to
  // 32767, VT_UI1 has 8 and the range 0 to 255.
  const int magnitudeBits = type.isSigned ? type.bits - 1 : type.bits;
  // The 64-bit case is separate because shifting a 64-bit value by 64 is undefined.
  const uint64_t max = magnitudeBits == 64 ? UINT64_MAX : (uint64_t(1) << magnitudeBits) - 1;
  const int64_t min = type.isSigned ? (type.bits == 64 ? INT64_MIN : -(int64_t(1) << magnitudeBits)) : 0;
  switch (n.kind) {
    case Number::Kind::Signed:
      // The n.i > 0 test keeps a valid negative value from turning into a huge unsigned one in the
      // comparison with max.
      if (n.i < min || (n.i > 0 && uint64_t(n.i) > max)) return DISP_E_OVERFLOW;
      StoreInteger(out, type.vt, static_cast<uint64_t>(n.i));
      return S_OK;
    case Number::Kind::Unsigned:
      if (n.u > max) return DISP_E_OVERFLOW;
      StoreInteger(out, type.vt, n.u);
      return S_OK;
    default: {
      // NaN must be stopped here: it would pass both range comparisons below, and converting it to
      // an integer is undefined.
      if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
      const double r = RoundHalfEven(n.d);
      // Bounds as exact powers of two: [min, max + 1).
      const double upper = std::ldexp(1.0, magnitudeBits);
      // For 64-bit types max has no exact double, so the upper test is r >= 2^63 or 2^64 instead.
      // It applies after rounding: for VT_I2, 32767.4 becomes 32767 and fits, while 32767.5
      // becomes 32768 and overflows.
      if (r < static_cast<double>(min) || r >= upper) return DISP_E_OVERFLOW;
      // Converting a negative double straight to uint64_t is undefined, so negatives go through
      // int64_t. The others cannot, as they may exceed INT64_MAX.
      StoreInteger(out, type.vt,
                    r < 0 ? static_cast<uint64_t>(static_cast<int64_t>(r)) : static_cast<uint64_t>(r));
      return S_OK;
    }
  }
}

// Integers beyond 2^53 may be rounded here, since a double holds 53 significant bits.
double RealOf(const Number& n) {
  switch (n.kind) {
    case Number::Kind::Signed: return static_cast<double>(n.i);
    case Number::Kind::Unsigned: return static_cast<double>(n.u);
    default: return n.d;
  }
}

HRESULT ToReal(const Number& n, VARTYPE vt, VARIANT& out) {
  const double d = RealOf(n);
  if (vt == VT_R8) {
    out.vt = VT_R8;
    out.dblVal = d;
    return S_OK;
  }
  // Only finite values can overflow; infinities and NaN carry over to the float.
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
  out.vt = VT_R4;
  out.fltVal = static_cast<float>(d);
  return S_OK;
}

// Folds ASCII letters only, independent of locale, which is enough for the two words ToBool looks
// for.
bool EqualsNoCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    char16_t w = word[i];
    if (w >= u'a' && w <= u'z') w = char16_t(w - u'a' + u'A');
    if (c != w) return false;
  }
  return true;
}

// Blanks are the space and the characters from tab to carriage return.
std::u16string_view TrimBlanks(std::u16string_view text) {
  auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Text is compared with the two words first, ignoring case and outer blanks. Anything else must
// convert to a number, where nonzero is true, so "0" gives False and "2" gives True.
HRESULT ToBool(const VARIANT& v, LCID lcid, VARIANT& out) {
  bool value;
  if (v.vt == VT_BSTR && EqualsNoCase(TrimBlanks(TextOf(v)), u"True")) {
    value = true;
  } else if (v.vt == VT_BSTR && EqualsNoCase(TrimBlanks(TextOf(v)), u"False")) {
    value = false;
  } else {
    Number n;
    if (HRESULT hr = ToNumber(v, lcid, VT_BOOL, n); FAILED(hr)) return hr;
    value = n.kind == Number::Kind::Signed     ? n.i != 0
            : n.kind == Number::Kind::Unsigned ? n.u != 0
                                               : n.d != 0;
  }
  out.vt = VT_BOOL;
  out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Integers are written without the locale; only real values need its decimal separator.
std::u16string FormatNumber(const Number& n, LCID lcid) {
  auto ascii = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
  switch (n.kind) {
    case Number::Kind::Signed: return ascii(std::to_string(n.i));
    case Number::Kind::Unsigned: return ascii(std::to_string(n.u));
    case Number::Kind::Single:
      return platform::detail::FormatFloat(static_cast<float>(n.d),
                                            platform::detail::DecimalSeparator(lcid));
    default:
      return platform::detail::FormatDouble(n.d, platform::detail::DecimalSeparator(lcid));
  }
}

HRESULT ToText(const VARIANT& v, LCID lcid, VARIANT& out) {
  std::u16string text;
  if (v.vt == VT_BOOL) {
    // These words do not depend on lcid, and ToBool reads them back.
    text = v.boolVal ? u"True" : u"False";
  } else if (v.vt != VT_EMPTY) {
    Number n;
    // VT_NULL, VT_ERROR and interfaces fail here. VT_EMPTY skips this branch and becomes an empty
    // string.
    if (HRESULT hr = ToNumber(v, lcid, VT_BSTR, n); FAILED(hr)) return hr;
    text = FormatNumber(n, lcid);
  }
  BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!b) return E_OUTOFMEMORY;
  // out takes ownership of the string; until this point it is still VT_EMPTY, so a failure leaves
  // nothing in it to free.
  out.vt = VT_BSTR;
  out.bstrVal = b;
  return S_OK;
}

HRESULT ToInterface(const VARIANT& v, VARTYPE vt, VARIANT& out) {
  if (v.vt != VT_EMPTY && v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  void* object = nullptr;
  if (v.vt != VT_EMPTY && v.punkVal) {
    // Asks the object even when the source is VT_UNKNOWN, since it may not support IDispatch. The
    // reference QueryInterface returns passes to out, so no AddRef follows. An empty source or a
    // null interface gives a null pointer of the requested type.
    if (HRESULT hr = v.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                               &object);
        FAILED(hr))
      return hr;
    if (!object) return E_NOINTERFACE;
  }
  out.vt = vt;
  out.punkVal = static_cast<IUnknown*>(object);
  return S_OK;
}

// Converts the plain value v to type vt into out (which starts VT_EMPTY).
HRESULT Convert(const VARIANT& v, VARTYPE vt, LCID lcid, VARIANT& out) {
  // Equal types are copied without passing through Number or text. This comes first because
  // VT_NULL and VT_ERROR can be copied to themselves although the tests below would refuse them.
  if (v.vt == vt) return VariantCopy(&out, &v);
  // Any plain value may be turned into VT_EMPTY; out already is.
  if (vt == VT_EMPTY) return S_OK;
  if (vt == VT_NULL) {
    if (v.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
    out.vt = VT_NULL;
    return S_OK;
  }
  if (vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
  if (vt == VT_BSTR) return ToText(v, lcid, out);
  if (vt == VT_BOOL) return ToBool(v, lcid, out);
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) return ToInterface(v, vt, out);
  Number n;
  if (HRESULT hr = ToNumber(v, lcid, vt, n); FAILED(hr)) return hr;
  // Only the integer types, VT_R4 and VT_R8 are left by now, so a type missing from the table is a
  // real one.
  if (const IntegerType* type = FindIntegerType(vt)) return ToInteger(n, *type, out);
  return ToReal(n, vt, out);
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID lcid, USHORT /*flags*/,
                            VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsKnownVarType(src->vt)) return DISP_E_BADVARTYPE;
  // Checked before any work, so that clearing dest at the end cannot be refused and the result can
  // simply be stored over it.
  if (dest != src && !IsKnownVarType(dest->vt)) return DISP_E_BADVARTYPE;
  if (!IsTarget(vt)) return DISP_E_BADVARTYPE;
  VARIANT result;
  VariantInit(&result);
  HRESULT hr;
  // Building text allocates and may throw; exceptions end here as an HRESULT.
  try {
    VARIANT view;
    hr = Dereference(*src, view);
    if (SUCCEEDED(hr)) hr = Convert(view, vt, lcid, result);
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  } catch (...) {
    hr = E_FAIL;
  }
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  VariantClear(dest);  // when dest == src this releases the source; result owns its own copy
  *dest = result;
  return S_OK;
}

// The user's default locale decides which decimal separator text is read and written with.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}
