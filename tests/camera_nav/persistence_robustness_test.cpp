// Loading streams that are cut short, random, zero-filled, oversized or hostile, and
// saving into a stream that fails: never a crash, an unbounded allocation or a leak,
// and the stream's failure is what the caller gets.
#include "camera_nav_support.h"

#include "platform/memstream.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/classes.h"
#include "library/entry_points.h"
#include "support/test_object.h"

#include <cmath>
#include <random>

namespace nav_test {
namespace {

using RobustnessTest = CameraTest;

const HRESULT kEndOfStream = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);

CameraFields WithExtent() {
  CameraFields fields;
  fields.extentRecord = RecordOf(MakeEnvelope(0, 0, 0, 100, 100, 10).get());
  return fields;
}

// Every prefix of a valid stream fails with the read error: the end of the stream, or
// the framework's refusal of a record longer than what is left.
TEST_F(RobustnessTest, EveryTruncationFailsWithTheReadError) {
  for (int16_t version : {1, 2, 3}) {
    for (const CameraFields& fields : {CameraFields{}, WithExtent()}) {
      const ByteVector full = CameraStream(version, fields);
      ASSERT_EQ(LoadBytes(camera.get(), full), S_OK);
      for (std::size_t n = 0; n < full.size(); ++n) {
        ComPtr<ICamera3> c = NewCamera();
        ComPtr<IStream> s = MemoryStream(full, n);
        const HRESULT hr = c.query<IPersistStream>()->Load(s.get());
        EXPECT_TRUE(hr == kEndOfStream || hr == STG_E_READFAULT)
            << "version " << version << ", " << n << " of " << full.size() << " bytes: " << std::hex
            << hr;
        EXPECT_LE(StreamPosition(s.get()), n);
      }
    }
  }
}

// A load that fails part-way leaves the camera as it was: the whole stream is read before
// the camera takes any of it (a cut stream once left a camera half loaded).
TEST_F(RobustnessTest, AFailedLoadLeavesTheCameraAsItWas) {
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  ASSERT_EQ(camera->SetRollAngle(7), S_OK);
  const ByteVector before = SaveBytes(camera.get());
  for (int16_t version : {1, 2, 3}) {
    const ByteVector full = CameraStream(version, WithExtent());
    for (std::size_t n = 0; n < full.size(); ++n) {
      EXPECT_TRUE(FAILED(LoadBytes(camera.get(), ByteVector(full.begin(), full.begin() + n))));
      ASSERT_EQ(SaveBytes(camera.get()), before) << "version " << version << ", " << n << " bytes";
    }
  }
}

// A fuzzed version-1 stream whose base extent record names no class: the load fails at the
// record, after the colour, projection and angles were read; the camera keeps all of them.
TEST_F(RobustnessTest, AFuzzedStreamThatFailsAtItsRecordChangesNothing) {
  const ByteVector fuzzed = {
      0x01, 0x00, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00,
      0x80, 0x3F, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x29, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x4B, 0x40,
      0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x8C, 0x3F, 0x93, 0x95,
      0xE1, 0x5B, 0x80, 0xC0, 0x8F, 0x3F, 0x93, 0x95, 0xE1, 0x7B, 0x83, 0xC0,
      0x87, 0x52, 0xC7, 0x82, 0x60, 0xFD, 0x8B, 0x40, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x40, 0x7F, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x79, 0x40,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4E, 0x40,
  };
  const ByteVector before = SaveBytes(camera.get());
  EXPECT_TRUE(FAILED(LoadBytes(camera.get(), fuzzed)));
  EXPECT_EQ(SaveBytes(camera.get()), before);
}

// Whatever a stream leaves in the camera, its operations stay safe to call.
void Exercise(ICamera3* camera) {
  camera->SetViewport(0, 0, 320, 240);
  ComPtr<IGeoRay> ray;
  camera->GetRay(10, 20, ray.put());
  VARIANT_BOOL visible = VARIANT_FALSE;
  camera->IsEnvelopeVisible(MakeEnvelope(0, 0, 0, 1, 1, 1).get(), &visible);
  camera->Orbit(1.5, 10, 30, VARIANT_FALSE);
  camera->Zoom(2);
  camera->Pan(MakePoint(1, 2).get(), MakePoint(30, 40).get());
  camera->ZoomToRectangle(MakeRect(10, 10, 100, 80).get());
  camera->Move(3, 0.1);
  ComPtr<IGeoVector3D> direction;
  camera->GetRayDirectionAtPoint(MakePoint(5.5, 6.5).get(), direction.put());
  SaveBytes(camera);
}

TEST_F(RobustnessTest, RandomStreamsNeverCrash) {
  std::mt19937 random(20240611);
  const ByteVector valid = CameraStream(3, WithExtent());
  for (int i = 0; i < 3000; ++i) {
    ByteVector bytes(std::uniform_int_distribution<std::size_t>(0, 320)(random));
    for (uint8_t& b : bytes) b = uint8_t(random());
    switch (i % 4) {
      case 1:  // a supported version, then noise
        if (bytes.size() >= 2) bytes[0] = uint8_t(1 + i % 3), bytes[1] = 0;
        break;
      case 2:  // a valid stream with noise from some point on
        bytes.insert(bytes.begin(), valid.begin(),
                     valid.begin() + std::uniform_int_distribution<std::size_t>(0, valid.size())(random));
        break;
      case 3:  // a valid stream with a few bytes flipped
        bytes = valid;
        for (int flips = 0; flips < 3; ++flips) bytes[random() % bytes.size()] ^= uint8_t(1 + random() % 255);
        break;
      default:
        break;
    }
    ComPtr<ICamera3> c = NewCamera();
    LoadBytes(c.get(), bytes);
    Exercise(c.get());
  }
}

TEST_F(RobustnessTest, ZeroFilledStreams) {
  for (std::size_t n = 0; n <= 200; ++n) {
    const ByteVector zeros(n, 0);
    ComPtr<ICamera3> c = NewCamera();
    EXPECT_EQ(LoadBytes(c.get(), zeros), n < 2 ? kEndOfStream : E_FAIL) << n;
    // Version 3 and zeros after it: a complete stream from 160 bytes on (the zero class
    // id with length 0 is the record for no object).
    ByteVector v3 = zeros;
    if (n >= 1) v3[0] = 3;
    ComPtr<ICamera3> d = NewCamera();
    const HRESULT hr = LoadBytes(d.get(), v3);
    if (n >= 160) {
      EXPECT_EQ(hr, S_OK) << n;
    } else {
      EXPECT_EQ(hr, kEndOfStream) << n;
    }
    Exercise(d.get());
  }
}

// A header for `clsid` with the given length in place of the envelope record.
ByteVector WithRecordHeader(const CLSID& clsid, uint32_t length, const ByteVector& data = {}) {
  CameraFields fields;
  fields.extentRecord = ByteBuilder().Guid(clsid).I32(int32_t(length)).Raw(data).data();
  return CameraStream(3, fields);
}

TEST_F(RobustnessTest, OversizedAndForeignRecords) {
  // A length far beyond the stream is refused before anything is allocated.
  EXPECT_EQ(LoadBytes(camera.get(), WithRecordHeader(CLSID_EnvelopeGeometry, 0xFFFFFFFFu)),
            STG_E_READFAULT);
  EXPECT_EQ(LoadBytes(camera.get(), WithRecordHeader(CLSID_EnvelopeGeometry, 0x7FFFFFF0u)),
            STG_E_READFAULT);
  // The record for no object must have length 0.
  EXPECT_EQ(LoadBytes(camera.get(), WithRecordHeader(GUID_NULL, 4, {0, 0, 0, 0})),
            STG_E_READFAULT);
  // A class that is not an envelope.
  EXPECT_EQ(LoadBytes(camera.get(), WithRecordHeader(CLSID_PointGeometry, 0)), E_NOINTERFACE);
  // A class nobody knows.
  const CLSID unknown = make_guid("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
  EXPECT_EQ(LoadBytes(camera.get(), WithRecordHeader(unknown, 0)), REGDB_E_CLASSNOTREG);
}

// Registers the library's classes in-process so that records can name the camera.
class CameraClassesInProcess {
 public:
  CameraClassesInProcess() { EXPECT_EQ(ObRegisterClassProvider(&DllGetClassObject), S_OK); }
  ~CameraClassesInProcess() { ObUnregisterClassProvider(&DllGetClassObject); }
};

// Cameras nested as each other's base extent, 50 000 deep: refused at the first level
// (a camera is no envelope) instead of loading recursively until the stack runs out.
TEST_F(RobustnessTest, NestedCameraRecordsAreRefusedAtOnce) {
  CameraClassesInProcess classes;
  ComPtr<IUnknown> probe;
  ASSERT_EQ(ObCreateInstance(CLSID_Camera, nullptr, CLSCTX_ALL, IID_IUnknown, probe.put_void()),
            S_OK);
  CameraFields inner;
  const ByteVector innermost = CameraStream(1, inner);  // 36 + 20 + 48 bytes
  const ByteVector head(innermost.begin(), innermost.begin() + 36);
  const ByteVector tail(innermost.end() - 48, innermost.end());
  const std::size_t depth = 50000;
  ByteBuilder b;
  for (std::size_t level = 0; level < depth; ++level)
    b.Raw(head).Guid(CLSID_Camera).I32(int32_t(innermost.size() * (depth - level)));
  b.Raw(innermost);
  for (std::size_t level = 0; level < depth; ++level) b.Raw(tail);
  ASSERT_EQ(b.data().size(), innermost.size() * (depth + 1));
  EXPECT_EQ(LoadBytes(camera.get(), b.data()), E_NOINTERFACE);
  // One level, well formed: still not an envelope.
  EXPECT_EQ(LoadBytes(camera.get(), WithRecordHeader(CLSID_Camera, uint32_t(innermost.size()),
                                                     innermost)),
            E_NOINTERFACE);
}

// A stream that takes `budget` bytes and fails every write after that.
class ShortStream final : public test_support::TestObject<IStream, ISequentialStream> {
 public:
  ShortStream(IStream* inner, uint64_t budget) : inner_(inner), budget_(budget) {}
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    return inner_->Read(buffer, size, read);
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (size > budget_) return STG_E_MEDIUMFULL;
    budget_ -= size;
    return inner_->Write(buffer, size, written);
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    return inner_->Seek(move, origin, position);
  }
  HRESULT SetSize(ULARGE_INTEGER size) override { return inner_->SetSize(size); }
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override {
    return inner_->CopyTo(target, size, read, written);
  }
  HRESULT Commit(DWORD flags) override { return inner_->Commit(flags); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override {
    return inner_->LockRegion(offset, size, type);
  }
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override {
    return inner_->UnlockRegion(offset, size, type);
  }
  HRESULT Stat(STATSTG* stat, DWORD flags) override { return inner_->Stat(stat, flags); }
  HRESULT Clone(IStream** copy) override { return inner_->Clone(copy); }

 private:
  ComPtr<IStream> inner_;
  uint64_t budget_;
};

TEST_F(RobustnessTest, SaveEndsWithTheFirstFailingWrite) {
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  const ByteVector full = SaveBytes(camera.get());
  ComPtr<IPersistStream> persist = camera.query<IPersistStream>();
  for (uint64_t budget = 0; budget < full.size(); ++budget) {
    ComPtr<IStream> memory;
    ASSERT_EQ(CreateMemoryStream(memory.put()), S_OK);
    ComPtr<IStream> stream = ComPtr<IStream>::adopt(new ShortStream(memory.get(), budget));
    EXPECT_EQ(persist->Save(stream.get(), TRUE), STG_E_MEDIUMFULL) << budget;
    const ByteVector written = StreamBytes(memory.get());
    EXPECT_LE(written.size(), budget);
  }
}

}  // namespace
}  // namespace nav_test
