// Camera streams as bytes: a little-endian builder for hand-made streams, readers of
// values at byte positions, and saving / loading objects through memory streams.
#pragma once

#include "platform/com.h"
#include "stratix/host/wkspointz.h"
#include "support/streams.h"

#include <cstdint>
#include <vector>

namespace nav_test {

using test_support::ByteVector;
using test_support::MemoryStream;
using test_support::StreamBytes;
using test_support::StreamPosition;

class Bytes {
 public:
  Bytes& I16(int16_t v) { return Le(uint64_t(uint16_t(v)), 2); }
  Bytes& I32(int32_t v) { return Le(uint64_t(uint32_t(v)), 4); }
  Bytes& F32(float v);
  Bytes& F64(double v);
  Bytes& Point(const WKSPointZ& p) { return F64(p.X).F64(p.Y).F64(p.Z); }
  Bytes& Guid(const GUID& g);
  Bytes& Raw(const ByteVector& more);
  const ByteVector& data() const { return bytes_; }

 private:
  Bytes& Le(uint64_t v, int count);
  ByteVector bytes_;
};

int16_t I16At(const ByteVector& b, std::size_t at);
int32_t I32At(const ByteVector& b, std::size_t at);
uint32_t U32At(const ByteVector& b, std::size_t at);
float F32At(const ByteVector& b, std::size_t at);
double F64At(const ByteVector& b, std::size_t at);
GUID GuidAt(const ByteVector& b, std::size_t at);

// IPersistStream::Save of the object into a new memory stream.
ByteVector SaveBytes(IUnknown* object);
// IPersistStream::Load of the object from the bytes.
HRESULT LoadBytes(IUnknown* object, const ByteVector& bytes);
// The framework's object record for the object (null: the record for no object).
ByteVector RecordOf(IUnknown* object);

// The fields of a hand-made camera stream, with values unlike a new camera's.
struct CameraFields {
  float red = 0.5f, green = 0.25f, blue = 0.75f;
  int32_t projection = 1;
  int16_t keepNearPlane = 0;
  double roll = 12.5, fieldAngle = 40;
  ByteVector extentRecord;  // empty: the record for no object
  WKSPointZ observer{10, -90, 60}, target{10, 10, 0};
  double zoom = 1.5, panX = -7, panY = 8;
  double eyeSeparation = 3.5, parallax = 6;
  int32_t eyeOrder = 2, stereoEye = 2, stereoMode = 2, stereoFormat = 3;
};
// A camera stream of the given version (the fields that version has).
ByteVector CameraStream(int16_t version, const CameraFields& fields);

}  // namespace nav_test
