/*
 * Implements an in-memory pipe and the registry helpers shared by the framework tests. Reads
 * advance a position through the same byte vector that writes append to, so written bytes can be
 * read back in order.
 */
#include "obcore_support.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace obcore_test {

HRESULT PipeStream::Read(void* buffer, ULONG size, ULONG* read) {
  // readAt_ stays at or below the size, so the subtraction cannot wrap; with 3 bytes left, a read
  // of 8 delivers 3 and returns S_FALSE.
  ULONG n = ULONG(std::min<std::size_t>(size, bytes_.size() - readAt_));
  if (n) std::memcpy(buffer, bytes_.data() + readAt_, n);
  readAt_ += n;
  if (read) *read = n;
  return n < size ? S_FALSE : S_OK;
}

HRESULT PipeStream::Write(const void* buffer, ULONG size, ULONG* written) {
  if (written) *written = 0;
  // A write is stored whole or not at all, and the limit also counts the bytes the pipe started
  // with.
  if (bytes_.size() + size > writeLimit_) return failure_;
  auto* from = static_cast<const uint8_t*>(buffer);
  bytes_.insert(bytes_.end(), from, from + size);
  if (written) *written = size;
  return S_OK;
}

ComPtr<PipeStream> NewPipe(Bytes bytes) {
  return ComPtr<PipeStream>::adopt(new PipeStream(std::move(bytes)));
}

namespace {
std::u16string ServerKey(REFCLSID clsid) {
  // A GUID in braces takes 38 characters plus the terminator, so 40 is enough.
  OLECHAR text[40];
  StringFromGUID2(clsid, text, 40);
  return u"CLSID\\" + std::u16string(text) + u"\\InprocServer32";
}
}  // namespace

void RegisterServer(REFCLSID clsid, const std::u16string& path) {
  CRegKey key;
  ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, ServerKey(clsid).c_str()), ERROR_SUCCESS);
  ASSERT_EQ(key.SetStringValue(nullptr, path.c_str()), ERROR_SUCCESS);
}

void UnregisterServer(REFCLSID clsid) {
  RegDeleteKeyW(HKEY_CLASSES_ROOT, ServerKey(clsid).c_str());
}

std::u16string Wide(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }

}  // namespace obcore_test
