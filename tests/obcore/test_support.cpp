/*
 * Supplies the tests with streams over given bytes and with registry entries for in-process
 * servers. Memory streams can be sought and measured, which AllBytes and Position rely on, while a
 * pipe hands out its bytes in order and can refuse writes past a limit. Both registry helpers
 * build their key through ServerKey, so removal finds what registration wrote.
 */
#include "test_support.h"

#include "platform/memstream.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace obcore_test {

ComPtr<IStream> MemoryStream(const Bytes& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStreamOnBytes(bytes.data(), bytes.size(), stream.put()), S_OK);
  return stream;
}

Bytes AllBytes(IStream* stream) {
  STATSTG stat{};
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  CoTaskMemFree(stat.pwcsName);
  // The buffer takes the whole stream size, so reading starts from the beginning wherever the
  // stream stood, and the position ends up at the end.
  Bytes bytes(stat.cbSize.QuadPart);
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  ULONG read = 0;
  if (!bytes.empty()) {
    EXPECT_EQ(stream->Read(bytes.data(), ULONG(bytes.size()), &read), S_OK);
  }
  EXPECT_EQ(read, bytes.size());
  return bytes;
}

uint64_t Position(IStream* stream) {
  ULARGE_INTEGER at{0};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at), S_OK);
  return at.QuadPart;
}

HRESULT PipeStream::Read(void* buffer, ULONG size, ULONG* read) {
  ULONG n = ULONG(std::min<std::size_t>(size, bytes_.size() - readAt_));
  if (n) std::memcpy(buffer, bytes_.data() + readAt_, n);
  readAt_ += n;
  if (read) *read = n;
  // A short read still delivers what is left: with 2 bytes remaining, a request for 6 copies 2 and
  // returns S_FALSE.
  return n < size ? S_FALSE : S_OK;
}

HRESULT PipeStream::Write(const void* buffer, ULONG size, ULONG* written) {
  if (written) *written = 0;
  // A write is taken whole or not at all; on refusal the count stays 0.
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
  // A GUID in braces takes 38 characters and a terminator, so 40 is enough.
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

std::u16string Wide(const std::string& utf8) { return platform::utf8_to_utf16(utf8); }

}  // namespace obcore_test
