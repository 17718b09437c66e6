#include "registry_util.h"

#include <new>

namespace obcore {
namespace {
// Registry strings are paths and names; anything longer is not a value we wrote.
constexpr DWORD kMaxStringBytes = 64 * 1024;
}  // namespace

LONG QueryString(HKEY key, LPCWSTR name, std::u16string& text) {
  DWORD type = REG_NONE, bytes = 0;
  LONG error = RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes);
  if (error != ERROR_SUCCESS) return error;
  if (type != REG_SZ || bytes > kMaxStringBytes) return ERROR_INVALID_PARAMETER;
  try {
    std::u16string buffer(bytes / sizeof(OLECHAR) + 1, u'\0');
    DWORD size = bytes;
    error = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                             &size);
    if (error != ERROR_SUCCESS) return error;
    if (type != REG_SZ || size > bytes) return ERROR_INVALID_PARAMETER;
    buffer.resize(size / sizeof(OLECHAR));
    while (!buffer.empty() && buffer.back() == u'\0') buffer.pop_back();
    // Text after an embedded NUL is not part of a REG_SZ string.
    buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
    text = std::move(buffer);
    return ERROR_SUCCESS;
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  }
}

}  // namespace obcore
