/*
 * Makes the cameras, keyframes, geometry and streams that tests need and reads their state back,
 * reporting a failed call through gtest instead of a return code. Makers create an object with
 * ObCreate, fill it through its interfaces and hand back a counted pointer, which is null if
 * creation failed. Readers start from a marker such as NaN or -1 and return it if nothing was
 * written, so a later comparison fails too. Keyframe helpers address values by index: 0 is the
 * projection, 1 the target point, 2 to 6 the view's numbers and 7 the ortho envelope.
 */
#include "bookmark_test_support.h"

#include "platform/memstream.h"
#include "stratix/interfaces/classes.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace bookmark_test {

// A failed ASSERT returns from here at once, so a derived SetUp has to check HasFatalFailure
// before it goes on.
void BookmarkTest::SetUp() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "bookmark-registry-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
  // holds the real path only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  // The final 1 replaces a value that is already in the environment. The variable belongs to the
  // whole process, not to one fixture.
  setenv("STRATIX_REGISTRY_DIR", dir_.c_str(), 1);
}

void BookmarkTest::TearDown() {
  unsetenv("STRATIX_REGISTRY_DIR");
  // The overload with an error code does not throw on a file system error, so a directory that
  // cannot be removed does not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

ComPtr<IBookmark3D> NewBookmark() {
  ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
  EXPECT_TRUE(bookmark);
  return bookmark;
}

// EXPECT does not stop the caller, so a null pointer can come back and has to be checked before
// use.
ComPtr<ICamera3> NewCamera() {
  ComPtr<ICamera3> camera = ObCreate<ICamera3>(CLSID_Camera);
  EXPECT_TRUE(camera);
  return camera;
}

ComPtr<IGeoPoint> MakePoint(Xyz p) {
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  EXPECT_TRUE(point);
  if (point) {
    point->PutCoords(p.x, p.y);
    point->PutZ(p.z);
  }
  return point;
}

// Box lists z between the two corners, while PutCoords takes only x and y. {0, 1, 2, 3, 4, 5}
// becomes PutCoords(0, 1, 3, 4) with z from 2 to 5.
ComPtr<IGeoEnvelope> MakeEnvelope(const Box& b) {
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  EXPECT_TRUE(envelope);
  if (envelope) {
    envelope->PutCoords(b.minX, b.minY, b.maxX, b.maxY);
    envelope->PutZMin(b.minZ);
    envelope->PutZMax(b.maxZ);
  }
  return envelope;
}

// A null point adds a failure and gives NaN coordinates instead of crashing, so getters can pass
// on whatever they received.
Xyz Coords(IGeoPoint* point) {
  Xyz c{NAN, NAN, NAN};
  if (!point) {
    ADD_FAILURE() << "no point";
    return c;
  }
  EXPECT_EQ(point->QueryCoords(&c.x, &c.y), S_OK);
  EXPECT_EQ(point->GetZ(&c.z), S_OK);
  return c;
}

Box Bounds(IGeoEnvelope* envelope) {
  Box b{NAN, NAN, NAN, NAN, NAN, NAN};
  if (!envelope) {
    ADD_FAILURE() << "no envelope";
    return b;
  }
  EXPECT_EQ(envelope->QueryCoords(&b.minX, &b.minY, &b.maxX, &b.maxY), S_OK);
  EXPECT_EQ(envelope->GetZMin(&b.minZ), S_OK);
  EXPECT_EQ(envelope->GetZMax(&b.maxZ), S_OK);
  return b;
}

// UpdateUpDirection comes after the observer, target and roll are in place, so that it works from
// the final view.
ComPtr<ICamera3> PerspectiveCamera(Xyz observer, Xyz target, double roll, double viewAngle,
                                   double ve) {
  ComPtr<ICamera3> camera = NewCamera();
  if (!camera) return camera;
  EXPECT_EQ(camera->SetVerticalExaggeration(ve), S_OK);
  EXPECT_EQ(camera->SetObserver(MakePoint(observer).get()), S_OK);
  EXPECT_EQ(camera->SetTarget(MakePoint(target).get()), S_OK);
  EXPECT_EQ(camera->SetRollAngle(roll), S_OK);
  EXPECT_EQ(camera->SetViewFieldAngle(viewAngle), S_OK);
  EXPECT_EQ(camera->UpdateUpDirection(), S_OK);
  // Starting from false means that an IsDefined call that writes nothing fails the check as well.
  VARIANT_BOOL defined = VARIANT_FALSE;
  camera->IsDefined(&defined);
  EXPECT_TRUE(defined);
  return camera;
}

// The projection is switched before the zoom, because the extent has to be applied in ortho mode.
ComPtr<ICamera3> OrthoCamera(const Box& box, double ve) {
  ComPtr<ICamera3> camera = NewCamera();
  if (!camera) return camera;
  EXPECT_EQ(camera->SetVerticalExaggeration(ve), S_OK);
  EXPECT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  EXPECT_EQ(camera->ZoomToExtent(MakeEnvelope(box).get()), S_OK);
  VARIANT_BOOL defined = VARIANT_FALSE;
  camera->IsDefined(&defined);
  EXPECT_TRUE(defined);
  return camera;
}

// The camera must not be null. If the getter leaves p empty, Coords reports that as a second
// failure.
Xyz Target(ICamera* camera) {
  ComPtr<IGeoPoint> p;
  EXPECT_EQ(camera->GetTarget(p.put()), S_OK);
  return Coords(p.get());
}

Xyz Observer(ICamera* camera) {
  ComPtr<IGeoPoint> p;
  EXPECT_EQ(camera->GetObserver(p.put()), S_OK);
  return Coords(p.get());
}

Box OrthoExtent(ICamera* camera) {
  ComPtr<IGeoEnvelope> e;
  EXPECT_EQ(camera->GetOrthoExtent(e.put()), S_OK);
  return Bounds(e.get());
}

namespace {
// Shared by the angle and distance getters below: get receives the address of a double and returns
// the HRESULT. NaN stays in place if it writes nothing, and EXPECT_NEAR fails on NaN at every
// tolerance.
template <class Get>
double Read(Get get) {
  double value = NAN;
  EXPECT_EQ(get(&value), S_OK);
  return value;
}
}  // namespace

double Azimuth(ICamera* c) { return Read([&](double* v) { return c->GetAzimuth(v); }); }
double Inclination(ICamera* c) { return Read([&](double* v) { return c->GetInclination(v); }); }
double Roll(ICamera* c) { return Read([&](double* v) { return c->GetRollAngle(v); }); }
double Distance(ICamera* c) { return Read([&](double* v) { return c->GetViewingDistance(v); }); }
double ViewAngle(ICamera* c) { return Read([&](double* v) { return c->GetViewFieldAngle(v); }); }

LONG ProjectionType(ICamera* camera) {
  // 0 is neither perspective (1) nor ortho (2), so an unwritten result cannot pass for a real
  // type.
  LONG type = 0;
  EXPECT_EQ(camera->GetProjectionType(&type), S_OK);
  return type;
}

// Reads through ICameraInternal rather than the public getter that Target uses, then converts the
// WKSPointZ to the Xyz of these tests.
Xyz TargetField(ICamera* camera) {
  WKSPointZ p{NAN, NAN, NAN};
  ComPtr<ICameraInternal> internal = As<ICameraInternal>(camera);
  EXPECT_TRUE(internal);
  if (internal) {
    EXPECT_EQ(internal->GetTargetPoint(&p), S_OK);
  }
  return {p.X, p.Y, p.Z};
}

Xyz ObserverField(ICamera* camera) {
  WKSPointZ p{NAN, NAN, NAN};
  ComPtr<ICameraInternal> internal = As<ICameraInternal>(camera);
  EXPECT_TRUE(internal);
  if (internal) {
    EXPECT_EQ(internal->GetObserverPoint(&p), S_OK);
  }
  return {p.X, p.Y, p.Z};
}

// The returned pointer holds its own reference to the bookmark, so the caller may let go of the
// one it passed in.
ComPtr<IKeyframe> KeyframeOf(IUnknown* bookmark) {
  ComPtr<IKeyframe> keyframe = As<IKeyframe>(bookmark);
  EXPECT_TRUE(keyframe);
  return keyframe;
}

double DoubleValue(IKeyframe* keyframe, LONG index) {
  double value = NAN;
  EXPECT_EQ(keyframe->GetDoubleValue(index, &value), S_OK);
  return value;
}

Xyz PointValue(IKeyframe* keyframe, LONG index) {
  ComPtr<IGeoPoint> point;
  EXPECT_EQ(keyframe->GetPointValue(index, point.put()), S_OK);
  return Coords(point.get());
}

Box EnvelopeValue(IKeyframe* keyframe, LONG index) {
  ComPtr<IGeoEnvelope> envelope;
  EXPECT_EQ(keyframe->GetEnvelopeValue(index, envelope.put()), S_OK);
  return Bounds(envelope.get());
}

LONG EnumValue(IKeyframe* keyframe, LONG index) {
  LONG value = -1;
  EXPECT_EQ(keyframe->GetEnumValue(index, &value), S_OK);
  return value;
}

std::vector<bool> ActiveFlags(IKeyframe* keyframe) {
  std::vector<bool> flags;
  // The eight properties have indices 0 to 7, and flags[i] belongs to property i.
  for (LONG i = 0; i < 8; ++i) {
    VARIANT_BOOL active = 0;
    EXPECT_EQ(keyframe->GetPropertyActive(i, &active), S_OK);
    // VARIANT_TRUE is -1, so the test is against zero and not against 1.
    flags.push_back(active != 0);
  }
  return flags;
}

// Keeps the order in which the keyframe lists its indices. An element that could not be read shows
// up as -1.
std::vector<LONG> ActiveList(IKeyframe* keyframe) {
  std::vector<LONG> indices;
  ComPtr<ILongArray> list;
  EXPECT_EQ(keyframe->GetActiveProperties(list.put()), S_OK);
  if (!list) return indices;
  LONG count = 0;
  list->GetCount(&count);
  for (LONG i = 0; i < count; ++i) {
    LONG value = -1;
    list->GetElement(i, &value);
    indices.push_back(value);
  }
  return indices;
}

ComPtr<ILongArray> LongList(std::initializer_list<LONG> values) {
  ComPtr<ILongArray> list = ObCreate<ILongArray>(CLSID_LongArray);
  EXPECT_TRUE(list);
  if (list)
    for (LONG v : values) list->Add(v);
  return list;
}

ComPtr<IKeyframe> PerspectiveKeyframe(const PerspectiveView& view, double time) {
  ComPtr<IKeyframe> keyframe = KeyframeOf(NewBookmark().get());
  if (!keyframe) return keyframe;
  EXPECT_EQ(keyframe->SetEnumValue(0, CameraProjectionPerspective), S_OK);
  EXPECT_EQ(keyframe->SetPointValue(1, MakePoint(view.target).get()), S_OK);
  // The order here decides the index: azimuth 2, inclination 3, roll 4, distance 5, view angle 6.
  // Moving an entry would store it under another property.
  const double values[] = {view.azimuth, view.inclination, view.roll, view.distance,
                           view.viewAngle};
  for (LONG i = 0; i < 5; ++i) EXPECT_EQ(keyframe->SetDoubleValue(2 + i, values[i]), S_OK);
  EXPECT_EQ(keyframe->SetTimeStamp(time), S_OK);
  return keyframe;
}

// Sets only the projection and the envelope; properties 1 to 6 keep what a new bookmark holds.
ComPtr<IKeyframe> OrthoKeyframe(const Box& box, double time) {
  ComPtr<IKeyframe> keyframe = KeyframeOf(NewBookmark().get());
  if (!keyframe) return keyframe;
  EXPECT_EQ(keyframe->SetEnumValue(0, CameraProjectionOrtho), S_OK);
  EXPECT_EQ(keyframe->SetEnvelopeValue(7, MakeEnvelope(box).get()), S_OK);
  EXPECT_EQ(keyframe->SetTimeStamp(time), S_OK);
  return keyframe;
}

Variant ObjectArg(IUnknown* object) { return Variant(object); }

// fmod keeps the sign of a - b and stays within 360 of zero, so one correction is enough. 350 and
// 10 give 340, then -20; 10 and 350 give -340, then 20. Exactly -180 becomes 180.
double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

// Seeks to the end to learn the length, then back to the start to read. The position the stream
// had before is lost, so a test that needs it calls StreamPosition first.
std::vector<unsigned char> StreamBytes(IStream* stream) {
  std::vector<unsigned char> bytes;
  LARGE_INTEGER zero{};
  ULARGE_INTEGER end{};
  EXPECT_EQ(stream->Seek(zero, STREAM_SEEK_END, &end), S_OK);
  EXPECT_EQ(stream->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
  bytes.resize(static_cast<std::size_t>(end.QuadPart));
  ULONG read = 0;
  // An empty stream is not read at all; read stays 0 and still matches the size.
  if (!bytes.empty()) {
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read), S_OK);
  }
  EXPECT_EQ(read, bytes.size());
  return bytes;
}

ComPtr<IStream> StreamOn(const std::vector<unsigned char>& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStreamOnBytes(bytes.data(), bytes.size(), stream.put()), S_OK);
  return stream;
}

// A move by zero from the current position reports it without changing it.
uint64_t StreamPosition(IStream* stream) {
  LARGE_INTEGER zero{};
  ULARGE_INTEGER position{};
  EXPECT_EQ(stream->Seek(zero, STREAM_SEEK_CUR, &position), S_OK);
  return position.QuadPart;
}

// A tolerance of 0 asks for equal values.
void ExpectNear(Xyz expected, Xyz actual, double tolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void ExpectNear(const Box& e, const Box& a, double tolerance) {
  EXPECT_NEAR(e.minX, a.minX, tolerance);
  EXPECT_NEAR(e.minY, a.minY, tolerance);
  EXPECT_NEAR(e.minZ, a.minZ, tolerance);
  EXPECT_NEAR(e.maxX, a.maxX, tolerance);
  EXPECT_NEAR(e.maxY, a.maxY, tolerance);
  EXPECT_NEAR(e.maxZ, a.maxZ, tolerance);
}

}  // namespace bookmark_test
