// Variant: an owned VARIANT.
#include "obcore/obcore.h"

Variant::Variant() { VariantInit(&v_); }

Variant::Variant(LONG value) {
  VariantInit(&v_);
  v_.vt = VT_I4;
  v_.lVal = value;
}

Variant::Variant(double value) {
  VariantInit(&v_);
  v_.vt = VT_R8;
  v_.dblVal = value;
}

// A text that cannot be copied (out of memory) leaves the variant empty.
Variant::Variant(const OLECHAR* text) {
  VariantInit(&v_);
  // Null text becomes an empty BSTR, so the variant is still VT_BSTR rather than VT_EMPTY.
  BSTR copy = SysAllocString(text ? text : u"");
  if (copy) {
    v_.vt = VT_BSTR;
    v_.bstrVal = copy;
  }
}

Variant::Variant(IUnknown* object) {
  VariantInit(&v_);
  v_.vt = VT_UNKNOWN;
  v_.punkVal = object;
  // This reference is the variant's own; VariantClear releases it.
  if (object) object->AddRef();
}

Variant::Variant(const Variant& other) {
  VariantInit(&v_);
  VariantCopy(&v_, &other.v_);
}

Variant::~Variant() { VariantClear(&v_); }

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    // Copying into a temporary first keeps the old value when the copy fails. The plain assignment
    // then hands over ownership, so the temporary must not be cleared.
    VARIANT copy;
    VariantInit(&copy);
    if (SUCCEEDED(VariantCopy(&copy, &other.v_))) {
      VariantClear(&v_);
      v_ = copy;
    }
  }
  return *this;
}

HRESULT Variant::ChangeType(VARTYPE vt, LCID lcid) {
  return VariantChangeTypeEx(&v_, &v_, lcid, 0, vt);
}

String Variant::ToString() const {
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeTypeEx(&text, &v_, LOCALE_USER_DEFAULT, 0, VT_BSTR)) ||
      text.vt != VT_BSTR) {
    VariantClear(&text);
    return String();
  }
  try {
    // SysStringLen gives the stored length, so embedded nulls survive, and 0 for a null BSTR.
    String result(std::u16string_view(text.bstrVal ? text.bstrVal : u"", SysStringLen(text.bstrVal)));
    VariantClear(&text);
    return result;
  } catch (...) {
    VariantClear(&text);
    throw;
  }
}

// Meant for out parameters: taking the address frees the held value first, so the callee finds an
// empty VARIANT to fill.
VARIANT* Variant::operator&() {
  VariantClear(&v_);
  return &v_;
}
