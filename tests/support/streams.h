// Streams for tests: memory streams on given bytes and what a stream holds, little-endian
// bytes written and read by hand, and objects saved to and loaded from bytes.
#pragma once

#include "platform/com.h"
#include "stratix/host/wkspointz.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace test_support {

using ByteVector = std::vector<uint8_t>;

// A new memory stream holding the first `count` bytes (all by default), at position 0.
ComPtr<IStream> MemoryStream(const ByteVector& bytes = {}, std::size_t count = SIZE_MAX);
// Everything the stream holds, from offset 0 (its position is left at the end).
ByteVector StreamBytes(IStream* stream);
// The stream's position.
uint64_t StreamPosition(IStream* stream);

// Little-endian bytes for hand-made streams: each call appends one value.
class ByteBuilder {
 public:
  ByteBuilder& I16(int16_t v) { return Le(uint16_t(v), 2); }
  ByteBuilder& I32(int32_t v) { return Le(uint32_t(v), 4); }
  ByteBuilder& F32(float v);
  ByteBuilder& F64(double v);
  ByteBuilder& Point(const WKSPointZ& p) { return F64(p.X).F64(p.Y).F64(p.Z); }
  ByteBuilder& Guid(const GUID& g);
  ByteBuilder& Raw(const ByteVector& more);
  // The UTF-16LE code units of the text (no count, no terminator).
  ByteBuilder& Utf16(std::u16string_view text);
  const ByteVector& data() const { return bytes_; }

 private:
  ByteBuilder& Le(uint64_t v, int count);
  ByteVector bytes_;
};

// The little-endian value at byte `at`; reading past the end is a test failure (the
// missing bytes count as 0).
int16_t I16At(const ByteVector& b, std::size_t at);
int32_t I32At(const ByteVector& b, std::size_t at);
uint32_t U32At(const ByteVector& b, std::size_t at);
float F32At(const ByteVector& b, std::size_t at);
double F64At(const ByteVector& b, std::size_t at);
GUID GuidAt(const ByteVector& b, std::size_t at);

// IPersistStream::Save of the object into a new memory stream, and its bytes.
ByteVector SaveBytes(IUnknown* object);
// IPersistStream::Load of the object from a memory stream on the bytes; `position` (when
// not null) receives where Load left the stream.
HRESULT LoadBytes(IUnknown* object, const ByteVector& bytes, uint64_t* position = nullptr);
// The framework's object record for the object (SaveObject; null: the record for no
// object).
ByteVector RecordOf(IUnknown* object);

}  // namespace test_support
