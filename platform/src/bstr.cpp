// BSTR allocation. Layout: [DWORD byte length][characters][NUL OLECHAR]; the BSTR points
// at the first character. Allocations whose size would not fit the 32-bit prefix fail.
#include "platform/bstr.h"

#include "platform/text.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kPrefix = sizeof(DWORD);
// Prefix plus a NUL OLECHAR, plus one byte so an odd byte length still ends in a whole NUL.
constexpr std::size_t kOverhead = kPrefix + sizeof(OLECHAR) + 1;

char* BlockOf(BSTR text) { return reinterpret_cast<char*>(text) - kPrefix; }

// Allocates a BSTR of byteLength bytes, copying bytes when given, zero-filling otherwise.
BSTR Allocate(const void* bytes, std::size_t byteLength) {
  if (byteLength > std::numeric_limits<DWORD>::max() - kOverhead) return nullptr;
  char* block = static_cast<char*>(std::malloc(kPrefix + byteLength + sizeof(OLECHAR) + 1));
  if (!block) return nullptr;
  const DWORD length = static_cast<DWORD>(byteLength);
  std::memcpy(block, &length, sizeof length);
  char* chars = block + kPrefix;
  if (bytes)
    std::memcpy(chars, bytes, byteLength);
  else
    std::memset(chars, 0, byteLength);
  std::memset(chars + byteLength, 0, sizeof(OLECHAR) + 1);
  return reinterpret_cast<BSTR>(chars);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return Allocate(text, platform::WideLength(text) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  return Allocate(text, std::size_t(length) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength) {
  return Allocate(bytes, byteLength);
}

INT SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (!target) return FALSE;
  // Allocate first: text may point into the string being replaced.
  BSTR copy = Allocate(text, platform::WideLength(text) * sizeof(OLECHAR));
  if (!copy) return FALSE;
  SysFreeString(*target);
  *target = copy;
  return TRUE;
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  DWORD length;
  std::memcpy(&length, BlockOf(text), sizeof length);
  return length;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

void SysFreeString(BSTR text) {
  if (text) std::free(BlockOf(text));
}
