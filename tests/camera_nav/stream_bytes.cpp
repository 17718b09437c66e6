/*
 * Builds camera streams byte by byte, reads values back at given positions, and moves objects to
 * and from bytes through in-memory streams. The numeric writers funnel into one little-endian
 * routine and return the builder, so calls chain in stream order; the readers share one
 * bounds-checked counterpart. A failed expectation does not stop the test, so the helpers go on to
 * a fallback result.
 */
#include "stream_bytes.h"

#include "platform/memstream.h"
#include "obcore/obcore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nav_test {

// Shifting the value rather than copying its memory keeps the order independent of the host:
// 0x1234 with count 2 gives 34, then 12. The count must not pass 8, because a shift by 64 bits is
// undefined.
Bytes& Bytes::Le(uint64_t v, int count) {
  for (int i = 0; i < count; ++i) bytes_.push_back(uint8_t(v >> (8 * i)));
  return *this;
}

Bytes& Bytes::F32(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  return Le(bits, 4);
}

Bytes& Bytes::F64(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  return Le(bits, 8);
}

Bytes& Bytes::Guid(const GUID& g) {
  Le(g.Data1, 4).Le(g.Data2, 2).Le(g.Data3, 2);
  for (uint8_t byte : g.Data4) bytes_.push_back(byte);
  return *this;
}

Bytes& Bytes::Raw(const ByteVector& more) {
  bytes_.insert(bytes_.end(), more.begin(), more.end());
  return *this;
}

namespace {
uint64_t LeAt(const ByteVector& b, std::size_t at, int count) {
  EXPECT_LE(at + count, b.size());
  uint64_t v = 0;
  // Starts at the highest byte, so 34 12 becomes 0x1234. A position past the end counts as zero
  // instead of reading outside the vector.
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | (at + i < b.size() ? b[at + i] : 0);
  return v;
}
}  // namespace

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
  if (!persist || !stream) return {};
  EXPECT_EQ(persist->Save(stream.get(), TRUE), S_OK);
  return StreamBytes(stream.get());
}

HRESULT LoadBytes(IUnknown* object, const ByteVector& bytes) {
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  EXPECT_TRUE(persist);
  ComPtr<IStream> stream = MemoryStream(bytes);
  if (!persist || !stream) return E_UNEXPECTED;
  return persist->Load(stream.get());
}

ByteVector RecordOf(IUnknown* object) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(stream.put()), S_OK);
  if (!stream) return {};
  EXPECT_EQ(SaveObject(object, stream.get(), TRUE), S_OK);
  return StreamBytes(stream.get());
}

// The fields before the extent record take 2 + 12 + 4 + 2 + 16 = 36 bytes, so that record starts
// at 36. The two points add 48 bytes after it, version 2 another 24 and version 3 another 32.
ByteVector CameraStream(int16_t version, const CameraFields& f) {
  Bytes b;
  b.I16(version).F32(f.red).F32(f.green).F32(f.blue).I32(f.projection).I16(f.keepNearPlane);
  b.F64(f.roll).F64(f.fieldAngle);
  b.Raw(f.extentRecord.empty() ? RecordOf(nullptr) : f.extentRecord);
  b.Point(f.observer).Point(f.target);
  if (version >= 2) b.F64(f.zoom).F64(f.panX).F64(f.panY);
  if (version >= 3) {
    b.F64(f.eyeSeparation).F64(f.parallax);
    b.I32(f.eyeOrder).I32(f.stereoEye).I32(f.stereoMode).I32(f.stereoFormat);
  }
  return b.data();
}

}  // namespace nav_test
