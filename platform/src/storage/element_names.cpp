/*
 * Validates element names and builds the upper-case keys they are compared by. Both public checks
 * run the same scan and differ only in whether the reserved characters are refused. NameKey and
 * NameKeyBuffer map through the same UpperCase, so a stored key and a lookup key agree.
 */
#include "storage/element_names.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace platform::storage {
namespace {

// Upper-case mapping beyond ASCII comes from the C library's UTF-8 locale (simple, one
// character to one character). Without that locale only ASCII letters are mapped.
locale_t UnicodeLocale() {
  // Made once, on first use, and kept for the life of the process; a failure is kept as well and
  // not retried.
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return l ? l : newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
  }();
  return locale;
}

char16_t UpperCase(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;  // halves of surrogate pairs stay as they are
  const locale_t locale = UnicodeLocale();
  if (!locale) return c;
  const wint_t upper = towupper_l(wint_t(c), locale);
  // A mapping that needs more than one UTF-16 unit, or lands among the surrogates, would break the
  // key, so the character stays unchanged.
  return upper <= 0xFFFF && !(upper >= 0xD800 && upper <= 0xDFFF) ? char16_t(upper) : c;
}

HRESULT CheckName(const OLECHAR* name, std::u16string* out, bool forNewElement) {
  if (!name) return STG_E_INVALIDPOINTER;
  std::size_t length = 0;
  // Stops at 32 characters: enough to know that a name is too long without reading on.
  while (length <= kMaxNameLength && name[length]) {
    const char16_t c = name[length];
    if (forNewElement && (c == u'/' || c == u'\\' || c == u':' || c == u'!'))
      return STG_E_INVALIDNAME;
    ++length;
  }
  if (length == 0 || length > kMaxNameLength) return STG_E_INVALIDNAME;
  out->assign(name, length);
  return S_OK;
}

}  // namespace

HRESULT CheckNewElementName(const OLECHAR* name, std::u16string* out) {
  return CheckName(name, out, true);
}

HRESULT CheckElementName(const OLECHAR* name, std::u16string* out) {
  return CheckName(name, out, false);
}

std::u16string NameKey(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key) c = UpperCase(c);
  return key;
}

// The size is capped because chars_ has room for 31 characters.
NameKeyBuffer::NameKeyBuffer(std::u16string_view name)
    : size_(name.size() < kMaxNameLength ? name.size() : kMaxNameLength) {
  for (std::size_t i = 0; i < size_; ++i) chars_[i] = UpperCase(name[i]);
}

}  // namespace platform::storage
