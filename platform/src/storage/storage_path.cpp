/*
 * Converts a UTF-16 path to UTF-8 one code point at a time, surrogate pairs included, and assigns
 * the output only after the whole path has proved valid, so a refused path leaves it untouched.
 */
#include "storage/storage_path.h"

namespace platform::storage {
namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
    return;
  }
  const int extra = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  // U+20AC has extra = 2: the lead is 0xE0 | 2, and the loop adds 0x82 and 0xAC.
  out += char(kLead[extra] | (cp >> (6 * extra)));
  for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6)
    out += char(0x80 | ((cp >> shift) & 0x3F));
}

}  // namespace

HRESULT PathToFileSystem(const OLECHAR* path, std::string* out) {
  if (!path || !path[0]) return STG_E_INVALIDNAME;
  std::string utf8;
  for (std::size_t i = 0; path[i]; ++i) {
    char32_t cp = path[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // After a final lead surrogate this reads the terminating NUL, which fails the range test,
      // so the scan stops inside the string.
      const char32_t low = path[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return STG_E_INVALIDNAME;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return STG_E_INVALIDNAME;
    }
    AppendUtf8(utf8, cp);
  }
  *out = std::move(utf8);
  return S_OK;
}

}  // namespace platform::storage
