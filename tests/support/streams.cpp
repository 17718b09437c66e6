/*
 * Moves test data between byte vectors, memory streams and persistent objects. ByteBuilder and the
 * At readers are inverses built on Le and LeAt, which fix the byte order by shifting, whatever the
 * host's order. SaveBytes and RecordOf write an object to a new stream and collect it with
 * StreamBytes, while LoadBytes goes the other way through MemoryStream.
 */
#include "streams.h"

#include "obcore/obcore.h"
#include "platform/kernel.h"
#include "platform/memstream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace test_support {

ComPtr<IStream> MemoryStream(const ByteVector& bytes, std::size_t count) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStreamOnBytes(bytes.data(), std::min(count, bytes.size()), stream.put()),
            S_OK);
  return stream;
}

ByteVector StreamBytes(IStream* stream) {
  STATSTG stat{};
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  CoTaskMemFree(stat.pwcsName);
  // Sized from Stat and read after a seek to 0, so the stream's position on entry does not matter.
  ByteVector bytes(stat.cbSize.QuadPart);
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  ULONG read = 0;
  if (!bytes.empty()) {
    EXPECT_EQ(stream->Read(bytes.data(), ULONG(bytes.size()), &read), S_OK);
  }
  EXPECT_EQ(read, bytes.size());
  return bytes;
}

uint64_t StreamPosition(IStream* stream) {
  ULARGE_INTEGER position{};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position), S_OK);
  return position.QuadPart;
}

ByteBuilder& ByteBuilder::Le(uint64_t v, int count) {
  // Lowest byte first: 0x1234 with count 2 appends 34, then 12.
  for (int i = 0; i < count; ++i) bytes_.push_back(uint8_t(v >> (8 * i)));
  return *this;
}

ByteBuilder& ByteBuilder::F32(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  return Le(bits, 4);
}

ByteBuilder& ByteBuilder::F64(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  return Le(bits, 8);
}

ByteBuilder& ByteBuilder::Guid(const GUID& g) {
  // The first three fields are little-endian numbers, but Data4 is a plain byte array and keeps
  // its order.
  Le(g.Data1, 4).Le(g.Data2, 2).Le(g.Data3, 2);
  for (uint8_t byte : g.Data4) bytes_.push_back(byte);
  return *this;
}

ByteBuilder& ByteBuilder::Utf16(std::u16string_view text) {
  for (char16_t c : text) Le(c, 2);
  return *this;
}

ByteBuilder& ByteBuilder::Raw(const ByteVector& more) {
  bytes_.insert(bytes_.end(), more.begin(), more.end());
  return *this;
}

namespace {
uint64_t LeAt(const ByteVector& b, std::size_t at, int count) {
  EXPECT_LE(at + count, b.size());
  uint64_t v = 0;
  // Starts at the highest byte and shifts down: bytes 34 12 give 0x12, then 0x1234. An index past
  // the end adds 0 instead of reading outside the vector.
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | (at + i < b.size() ? b[at + i] : 0);
  return v;
}
}  // namespace

// The narrowing cast restores the sign: ff ff is read as 65535 and becomes -1.
int16_t I16At(const ByteVector& b, std::size_t at) { return int16_t(LeAt(b, at, 2)); }
int32_t I32At(const ByteVector& b, std::size_t at) { return int32_t(LeAt(b, at, 4)); }
uint32_t U32At(const ByteVector& b, std::size_t at) { return uint32_t(LeAt(b, at, 4)); }

float F32At(const ByteVector& b, std::size_t at) {
  const uint32_t bits = uint32_t(LeAt(b, at, 4));
  float v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

double F64At(const ByteVector& b, std::size_t at) {
  const uint64_t bits = LeAt(b, at, 8);
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

GUID GuidAt(const ByteVector& b, std::size_t at) {
  GUID g{};
  g.Data1 = uint32_t(LeAt(b, at, 4));
  g.Data2 = uint16_t(LeAt(b, at + 4, 2));
  g.Data3 = uint16_t(LeAt(b, at + 6, 2));
  for (int i = 0; i < 8; ++i) g.Data4[i] = uint8_t(LeAt(b, at + 8 + i, 1));
  return g;
}

ByteVector SaveBytes(IUnknown* object) {
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  EXPECT_TRUE(persist);
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(stream.put()), S_OK);
  // EXPECT_ does not leave the function, so null pointers must be caught here before they are
  // used.
  if (!persist || !stream) return {};
  EXPECT_EQ(persist->Save(stream.get(), TRUE), S_OK);
  return StreamBytes(stream.get());
}

HRESULT LoadBytes(IUnknown* object, const ByteVector& bytes, uint64_t* position) {
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  EXPECT_TRUE(persist);
  ComPtr<IStream> stream = MemoryStream(bytes);
  if (!persist || !stream) return E_UNEXPECTED;
  const HRESULT hr = persist->Load(stream.get());
  // Taken even when Load failed, so tests can see how far a rejected load had read.
  if (position) *position = StreamPosition(stream.get());
  return hr;
}

ByteVector RecordOf(IUnknown* object) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(stream.put()), S_OK);
  if (!stream) return {};
  EXPECT_EQ(SaveObject(object, stream.get(), TRUE), S_OK);
  return StreamBytes(stream.get());
}

}  // namespace test_support
