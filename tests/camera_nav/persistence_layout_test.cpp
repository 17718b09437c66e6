// The camera's stream: the byte layout of version 3, what versions 1 and 2 load, the
// values loading corrects, the round trip, and the answers on document versions.
#include "camera_nav_support.h"

#include "platform/memstream.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/document_version.h"

#include <cmath>
#include <numbers>

namespace nav_test {
namespace {

using PersistenceTest = CameraTest;

// Start of the fields after the envelope record.
std::size_t TailOf(const ByteVector& bytes) { return 36 + 20 + U32At(bytes, 36 + 16); }

// A camera with a base extent, ortho zoom and pan, and every saved field changed.
void Configure(ICamera3* camera) {
  // The colour parts are exact binary fractions, so the float values can be compared with
  // EXPECT_EQ after a save or a load.
  ASSERT_EQ(camera->SetColor(0.5f, 0.25f, 0.75f), S_OK);
  ASSERT_EQ(camera->SetViewport(0, 0, 200, 200), S_OK);
  // The order matters: only in the ortho projection does ZoomToExtent store the base extent and
  // Zoom change the saved zoom factor, here from 1 to 2. In perspective, Zoom would multiply the
  // viewing distance instead.
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(1, 2, 3, 101, 102, 13).get()), S_OK);
  ASSERT_EQ(camera->Zoom(2), S_OK);
  // Back to perspective before saving; the base extent and the zoom of 2 stay in the camera and
  // are still written.
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionPerspective), S_OK);
  ASSERT_EQ(camera->SetRollAngle(12.5), S_OK);
  ASSERT_EQ(camera->SetViewFieldAngle(40), S_OK);
  // Aiming comes last because the calls above can move the observer and target; these are the
  // coordinates the layout test expects.
  Aim(camera, {10, -90, 60}, {10, 10, 0});
}

// The fields are packed without padding. The head takes 2 + 3 * 4 + 4 + 2 + 2 * 8 = 36 bytes, then
// come the envelope record of variable length and a tail of 11 * 8 + 4 * 4 = 104 bytes.
TEST_F(PersistenceTest, Version3LayoutFieldByField) {
  Configure(camera.get());
  const ByteVector b = SaveBytes(camera.get());
  EXPECT_EQ(I16At(b, 0), 3);
  EXPECT_EQ(F32At(b, 2), 0.5f);
  EXPECT_EQ(F32At(b, 6), 0.25f);
  EXPECT_EQ(F32At(b, 10), 0.75f);
  EXPECT_EQ(I32At(b, 14), CameraProjectionPerspective);
  EXPECT_EQ(I16At(b, 18), VARIANT_FALSE);
  EXPECT_EQ(F64At(b, 20), 12.5);
  EXPECT_EQ(F64At(b, 28), 40.0);
  // The envelope record: class id, byte length, the envelope's own data, exactly as the
  // framework writes a record for an equal envelope.
  EXPECT_TRUE(GuidAt(b, 36) == CLSID_EnvelopeGeometry);
  // The record header is a 16-byte class id at 36 and a 4-byte length at 52. The length counts
  // only the data after those 20 bytes, hence the subtraction; the size check keeps that unsigned
  // subtraction from wrapping.
  const ByteVector record = RecordOf(MakeEnvelope(1, 2, 3, 101, 102, 13).get());
  ASSERT_GT(record.size(), 20u);
  EXPECT_EQ(U32At(b, 52), record.size() - 20);
  EXPECT_EQ(ByteVector(b.begin() + 36, b.begin() + 36 + record.size()), record);
  // The tail has no fixed offset: it is found through the length stored in the record, so the
  // checks below also depend on that length being right.
  const std::size_t t = TailOf(b);
  ASSERT_EQ(b.size(), t + 104);
  // In stream order: observer, target, zoom, pan x and y, eye separation, parallax. Index 6, the
  // zoom, is therefore read at t + 48, and the four integers begin at t + 88.
  const double doubles[] = {10, -90, 60, 10, 10, 0, 2, 0, 0, 2.0, 10.0};
  for (std::size_t i = 0; i < std::size(doubles); ++i) EXPECT_EQ(F64At(b, t + 8 * i), doubles[i]) << i;
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(I32At(b, t + 88 + 4 * i), 1) << i;
}

// Without a base extent the record for no object stands at 36: 160 bytes in all.
TEST_F(PersistenceTest, NoBaseExtentWritesTheNullRecord) {
  // 36 bytes of head, 20 of record header with no data, and 104 of tail give the 160.
  const ByteVector b = SaveBytes(camera.get());
  ASSERT_EQ(b.size(), 160u);
  EXPECT_EQ(ByteVector(b.begin() + 36, b.begin() + 56), RecordOf(nullptr));
  EXPECT_EQ(ByteVector(b.begin() + 36, b.begin() + 56), ByteVector(20, 0));
  ULARGE_INTEGER size{};
  ComPtr<IPersistStream> persist = camera.query<IPersistStream>();
  ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 160u);
  Configure(camera.get());
  // The reported size is exact and not just an upper bound, and it grows with the envelope record
  // once there is a base extent.
  ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, SaveBytes(camera.get()).size());
  EXPECT_EQ(persist->GetSizeMax(nullptr), E_POINTER);
}

// Every field of a hand-made version-3 stream lands where it is written back.
TEST_F(PersistenceTest, LoadThenSaveReproducesTheBytes) {
  CameraFields fields;
  fields.projection = CameraProjectionOrtho;
  fields.extentRecord = RecordOf(MakeEnvelope(-5, -6, -7, 50, 60, 70).get());
  const ByteVector stream = CameraStream(3, fields);
  ASSERT_EQ(LoadBytes(camera.get(), stream), S_OK);
  // The layout test fixes where Save writes each field, so equal bytes here show that Load reads
  // the same places.
  EXPECT_EQ(SaveBytes(camera.get()), stream);
  LONG type = 0;
  ASSERT_EQ(camera->GetProjectionType(&type), S_OK);
  EXPECT_EQ(type, CameraProjectionOrtho);
  VARIANT_BOOL defined = VARIANT_FALSE;
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_TRUE);  // the base extent came with the stream
}

// The saved fields that follow observer and target, in stream order. A version-1 stream ends
// before them, version 2 adds zoom and pan, and version 3 adds the remaining six.
struct Tail {
  double zoom, panX, panY, separation, parallax;
  int32_t order, eye, mode, format;
};
// Expects version-3 bytes, which is what Save writes. An older stream is shorter, and these
// offsets would lie beyond its end.
Tail TailValues(const ByteVector& b) {
  const std::size_t t = TailOf(b);
  return {F64At(b, t + 48), F64At(b, t + 56), F64At(b, t + 64), F64At(b, t + 72),
          F64At(b, t + 80), I32At(b, t + 88), I32At(b, t + 92), I32At(b, t + 96),
          I32At(b, t + 100)};
}

void ExpectTail(const Tail& expected, const Tail& actual) {
  EXPECT_EQ(expected.zoom, actual.zoom);
  EXPECT_EQ(expected.panX, actual.panX);
  EXPECT_EQ(expected.panY, actual.panY);
  EXPECT_EQ(expected.separation, actual.separation);
  EXPECT_EQ(expected.parallax, actual.parallax);
  EXPECT_EQ(expected.order, actual.order);
  EXPECT_EQ(expected.eye, actual.eye);
  EXPECT_EQ(expected.mode, actual.mode);
  EXPECT_EQ(expected.format, actual.format);
}

// The defaults of a new camera: zoom 1, no pan, eye separation 2, parallax 10, and 1 for each of
// the four integers.
const Tail kNewCameraTail{1, 0, 0, 2, 10, 1, 1, 1, 1};

// Older streams load the fields they have; the later ones keep their current values:
// a new camera's defaults, or what an earlier load left.
TEST_F(PersistenceTest, OlderVersionsKeepTheLaterFields) {
  const CameraFields fields;
  const Tail v3Tail{fields.zoom,     fields.panX,      fields.panY,
                    fields.eyeSeparation, fields.parallax, fields.eyeOrder,
                    fields.stereoEye, fields.stereoMode, fields.stereoFormat};
  // The zoom and pan are set for both older versions, but a version-1 stream has no room for them.
  // The value 4 must therefore appear after loading version 2 and must not after version 1.
  CameraFields older;
  older.zoom = 4;
  older.panX = 11;
  older.panY = 12;
  // Observer and target differ by (3, 4, 0), which makes the distance exactly 5 and the
  // inclination 0.
  older.observer = {1, 2, 3};
  older.target = {4, 6, 3};
  const struct {
    int16_t version;
    bool loadV3First;
    Tail expected;
  } cases[] = {
      {1, false, kNewCameraTail},
      {2, false, {4, 11, 12, 2, 10, 1, 1, 1, 1}},
      {1, true, v3Tail},
      {2, true, {4, 11, 12, fields.eyeSeparation, fields.parallax, fields.eyeOrder,
                 fields.stereoEye, fields.stereoMode, fields.stereoFormat}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "version " << k.version << (k.loadV3First ? " after 3" : ""));
    ComPtr<ICamera3> c = NewCamera();
    // Loading version 3 first puts other values into the later fields, which tells keeping the
    // current values apart from resetting them to the defaults.
    if (k.loadV3First) {
      ASSERT_EQ(LoadBytes(c.get(), CameraStream(3, fields)), S_OK);
    }
    const ByteVector stream = CameraStream(k.version, older);
    ASSERT_EQ(LoadBytes(c.get(), stream), S_OK);
    // The tail is read back through a save, which shows all nine fields at once.
    const ByteVector saved = SaveBytes(c.get());
    ExpectTail(k.expected, TailValues(saved));
    ExpectSame({1, 2, 3}, ObserverPoint(c.get()));
    ExpectSame({4, 6, 3}, TargetPoint(c.get()));
    EXPECT_EQ(Distance(c.get()), 5);
    // Recalculated on loading: the view offset and the up direction follow at once.
    EXPECT_NEAR(Azimuth(c.get()), 180 + std::atan2(3, 4) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(Inclination(c.get()), 0, 1e-12);
    EXPECT_EQ(Roll(c.get()), older.roll);
    EXPECT_EQ(ViewAngle(c.get()), older.fieldAngle);
  }
}

TEST_F(PersistenceTest, UnknownVersionsFailAfterTwoBytes) {
  for (int16_t version : {0, 4, -1, 32767, -32768}) {
    ByteVector stream = CameraStream(3, CameraFields{});
    // The version is stored low byte first: 32767 becomes 0xFF, 0x7F. The rest stays a valid
    // version-3 stream, so the version alone causes the failure.
    stream[0] = uint8_t(version);
    stream[1] = uint8_t(uint16_t(version) >> 8);
    ComPtr<IStream> s = MemoryStream(stream);
    ComPtr<IPersistStream> persist = camera.query<IPersistStream>();
    EXPECT_EQ(persist->Load(s.get()), E_FAIL) << version;
    // A position of 2 shows that the version is judged before any other field is read.
    EXPECT_EQ(StreamPosition(s.get()), 2u);
    EXPECT_EQ(SaveBytes(camera.get()), SaveBytes(NewCamera().get()));  // nothing changed
  }
}

TEST_F(PersistenceTest, StoredValuesTheCameraCorrects) {
  // Only 1 and 2 survive loading; any other stored number in the table, zero and negative ones
  // included, loads as 1.
  const struct {
    int32_t stored, loaded;
  } types[] = {{7, 1}, {2, 2}, {1, 1}, {0, 1}, {-3, 1}};
  for (const auto& k : types) {
    CameraFields fields;
    fields.projection = k.stored;
    fields.keepNearPlane = VARIANT_TRUE;  // never kept: a loaded camera does not keep it
    ASSERT_EQ(LoadBytes(camera.get(), CameraStream(3, fields)), S_OK);
    LONG type = 0;
    ASSERT_EQ(camera->GetProjectionType(&type), S_OK);
    EXPECT_EQ(type, k.loaded) << k.stored;
    // The corrected values are also what is saved next, so the stored originals are not carried
    // along.
    const ByteVector saved = SaveBytes(camera.get());
    EXPECT_EQ(I32At(saved, 14), k.loaded);
    EXPECT_EQ(I16At(saved, 18), VARIANT_FALSE);
  }
}

// Loading a stream without a base extent leaves the ortho view undefined.
TEST_F(PersistenceTest, NoStoredExtentLeavesTheOrthoViewUndefined) {
  // The camera gets a base extent first, so the load has something to clear; on a new camera the
  // undefined view would prove nothing.
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 10, 10, 1).get()), S_OK);
  CameraFields fields;
  fields.projection = CameraProjectionOrtho;
  ASSERT_EQ(LoadBytes(camera.get(), CameraStream(3, fields)), S_OK);
  VARIANT_BOOL defined = VARIANT_TRUE;
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_FALSE);
  const ByteVector saved = SaveBytes(camera.get());
  EXPECT_EQ(ByteVector(saved.begin() + 36, saved.begin() + 56), RecordOf(nullptr));
}

TEST_F(PersistenceTest, RoundTripThroughANewCamera) {
  Configure(camera.get());
  // The up direction is not in the stream. The copy derives its own from the roll of 12.5, so this
  // sideways vector is lost and the two cameras differ until UpdateUpDirection is called below.
  ASSERT_EQ(camera->SetUpDirection(MakeVector(1, 0, 0).get()), S_OK);  // replaced on loading
  const ByteVector saved = SaveBytes(camera.get());
  ComPtr<ICamera3> copy = NewCamera();
  ASSERT_EQ(LoadBytes(copy.get(), saved), S_OK);
  EXPECT_EQ(SaveBytes(copy.get()), saved);
  ExpectSame(ObserverPoint(camera.get()), ObserverPoint(copy.get()));
  ExpectSame(TargetPoint(camera.get()), TargetPoint(copy.get()));
  EXPECT_EQ(Roll(copy.get()), 12.5);
  EXPECT_EQ(ViewAngle(copy.get()), 40);
  float r = 0, g = 0, b = 0;
  ASSERT_EQ(copy->GetColor(&r, &g, &b), S_OK);
  EXPECT_EQ(r, 0.5f);
  EXPECT_EQ(g, 0.25f);
  EXPECT_EQ(b, 0.75f);
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);  // the up direction that belongs to the roll
  ExpectNear(Up(camera.get()), Up(copy.get()), 1e-15);
  ComPtr<IPersistStream> persist = copy.query<IPersistStream>();
  // For IsDirty, S_OK means changed: the camera reports itself as changed even straight after a
  // load.
  EXPECT_EQ(persist->IsDirty(), S_OK);
  CLSID clsid{};
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_Camera);
}

TEST_F(PersistenceTest, IsDirtyAfterSavingWithClearDirty) {
  ComPtr<IPersistStream> persist = camera.query<IPersistStream>();
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.put()), S_OK);
  // TRUE asks Save to clear the changed state, yet the camera still answers S_OK, so callers
  // cannot use IsDirty to skip a save.
  ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_OK);
  EXPECT_EQ(persist->Save(nullptr, TRUE), E_POINTER);
  EXPECT_EQ(persist->Load(nullptr), E_POINTER);
}

// Document versions 1 to 4 get version 3; others are outside the table: nothing written.
TEST_F(PersistenceTest, SaveFollowsTheStreamsDocumentVersion) {
  ComPtr<IPersistStream> persist = camera.query<IPersistStream>();
  for (LONG documentVersion : {0, 1, 2, 3, 4, 5, -1}) {
    ComPtr<IStream> memory;
    ASSERT_EQ(CreateMemoryStream(memory.put()), S_OK);
    // The object stream wraps the memory stream and carries the document version that Save looks
    // up; the bytes are then read from the memory stream underneath.
    ComPtr<IObjectStream> stream = ObCreate<IObjectStream>(CLSID_ObjectStream);
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->SetStream(memory.get()), S_OK);
    ASSERT_EQ(stream.query<IObjectStreamVersion>()->SetVersion(documentVersion), S_OK);
    // Save succeeds for versions outside the table too, so the result code does not tell a caller
    // that nothing was written.
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    const ByteVector bytes = StreamBytes(memory.get());
    if (documentVersion >= 1 && documentVersion <= 4) {
      // Stops the test on a wrong size before the version is read from the bytes.
      ASSERT_EQ(bytes.size(), 160u) << documentVersion;
      EXPECT_EQ(I16At(bytes, 0), 3);
    } else {
      EXPECT_TRUE(bytes.empty()) << documentVersion;
    }
  }
}

TEST_F(PersistenceTest, DocumentVersionAnswers) {
  ComPtr<IDocumentVersionSupport> support = camera.query<IDocumentVersionSupport>();
  ASSERT_TRUE(support);
  // The answer is the same for any of these versions, even those for which Save writes nothing,
  // such as 0 and -1.
  for (LONG version : {-1, 0, 1, 2, 3, 4, 1000}) {
    VARIANT_BOOL supported = VARIANT_FALSE;
    EXPECT_EQ(support->SupportsDocumentVersion(version, &supported), S_OK);
    EXPECT_EQ(supported, VARIANT_TRUE);
    ComPtr<IGeoPoint> standIn = MakePoint(0, 0);
    // The raw pointer holds no reference of its own; standIn keeps the point alive and releases it
    // after the call has replaced the pointer with null.
    IUnknown* raw = standIn.get();  // overwritten: no stand-in
    EXPECT_EQ(support->GetObjectForDocumentVersion(version, &raw), S_OK);
    EXPECT_EQ(raw, nullptr);
  }
  EXPECT_EQ(support->SupportsDocumentVersion(1, nullptr), E_POINTER);
  EXPECT_EQ(support->GetObjectForDocumentVersion(1, nullptr), E_POINTER);
}

}  // namespace
}  // namespace nav_test
