/*
 * Creates a camera for each test through the library's class factory, builds the geometry passed
 * to it, and reads its state back as plain values. The fixture points the registry variable at a
 * temporary directory before it makes the camera, and drops both afterwards. Aim and LookNorth
 * bring a camera into a known pose, the readers return what it then holds, and the two Expect
 * functions compare points. Helpers that return a value record a failure and carry on, so a caller
 * may receive a null pointer or a placeholder value.
 */
#include "nav_support.h"

#include "stratix/host/obcore.h"
#include "stratix/interfaces/classes.h"
#include "stratix/module/entry_points.h"

#include <cstdlib>
#include <string>

namespace nav_test {

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one. After a failure the result is null, which SetUp checks.
ComPtr<ICamera3> NewCamera() {
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void()), S_OK);
  ComPtr<ICamera3> camera;
  if (factory) {
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ICamera3, camera.put_void()), S_OK);
  }
  return camera;
}

void CameraTest::SetUp() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "camera-nav-registry-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so from here on the string holds the name of
  // the directory it created.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  registryDir_ = pattern;
  // Must come before NewCamera, so that whatever the library reads from the registry while making
  // the camera comes from this directory. The variable belongs to the whole process, not to this
  // fixture.
  setenv("STRATIX_REGISTRY_DIR", registryDir_.c_str(), 1);
  camera = NewCamera();
  ASSERT_TRUE(camera);
}

void CameraTest::TearDown() {
  // The fixture's reference goes first, while the variable and the directory still exist.
  camera = nullptr;
  unsetenv("STRATIX_REGISTRY_DIR");
  std::error_code ignored;
  // With an error code passed in, a failed removal is ignored instead of throwing out of TearDown.
  std::filesystem::remove_all(registryDir_, ignored);
}

ComPtr<IGeoPoint> Point(double x, double y, double z) {
  ComPtr<IGeoPoint> p = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  EXPECT_TRUE(p);
  if (p) {
    p->PutCoords(x, y);
    p->PutZ(z);
  }
  return p;
}

ComPtr<IGeoVector3D> Vector(double x, double y, double z) {
  ComPtr<IGeoVector3D> v = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  EXPECT_TRUE(v);
  if (v) v->PutComponents(x, y, z);
  return v;
}

ComPtr<IGeoEnvelope> Box(double xmin, double ymin, double zmin, double xmax, double ymax,
                         double zmax) {
  ComPtr<IGeoEnvelope> e = Rect(xmin, ymin, xmax, ymax);
  if (e) {
    e->PutZMin(zmin);
    e->PutZMax(zmax);
  }
  return e;
}

// Sets no z values, which makes this the envelope with plan coordinates only; Box adds the
// heights.
ComPtr<IGeoEnvelope> Rect(double xmin, double ymin, double xmax, double ymax) {
  ComPtr<IGeoEnvelope> e = EmptyEnvelope();
  if (e) e->PutCoords(xmin, ymin, xmax, ymax);
  return e;
}

ComPtr<IGeoEnvelope> EmptyEnvelope() {
  ComPtr<IGeoEnvelope> e = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  EXPECT_TRUE(e);
  return e;
}

namespace {
ComPtr<ICameraInternal> Internal(ICamera3* camera) {
  ComPtr<ICameraInternal> internal = com_query<ICameraInternal>(camera);
  EXPECT_TRUE(internal);
  return internal;
}

// Takes the getter as a member pointer so that the five angle and distance readers share one
// check. If the getter fails without writing, the caller sees -12345.
double Read(ICamera3* camera, HRESULT (ICamera::*getter)(double*)) {
  double value = -12345;
  EXPECT_EQ((camera->*getter)(&value), S_OK);
  return value;
}
}  // namespace

WKSPointZ ObserverOf(ICamera3* camera) {
  WKSPointZ p{};
  if (auto internal = Internal(camera)) {
    EXPECT_EQ(internal->GetObserverPoint(&p), S_OK);
  }
  return p;
}

WKSPointZ TargetOf(ICamera3* camera) {
  WKSPointZ p{};
  if (auto internal = Internal(camera)) {
    EXPECT_EQ(internal->GetTargetPoint(&p), S_OK);
  }
  return p;
}

WKSPointZ UpOf(ICamera3* camera) {
  ComPtr<IGeoVector3D> up;
  EXPECT_EQ(camera->GetUpDirection(up.put()), S_OK);
  WKSPointZ v{};
  if (up) up->QueryComponents(&v.X, &v.Y, &v.Z);
  return v;
}

// GetRayDirection fills a vector that the caller supplies, whereas GetUpDirection hands one out,
// so the vector has to be created first.
WKSPointZ RayDirection(ICamera3* camera, LONG x, LONG y) {
  ComPtr<IGeoVector3D> vector = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  EXPECT_TRUE(vector);
  WKSPointZ d{};
  if (!vector) return d;
  EXPECT_EQ(camera->GetRayDirection(x, y, vector.get()), S_OK);
  vector->QueryComponents(&d.X, &d.Y, &d.Z);
  return d;
}

double DistanceOf(ICamera3* camera) { return Read(camera, &ICamera::GetViewingDistance); }
double AzimuthOf(ICamera3* camera) { return Read(camera, &ICamera::GetAzimuth); }
double InclinationOf(ICamera3* camera) { return Read(camera, &ICamera::GetInclination); }
double RollOf(ICamera3* camera) { return Read(camera, &ICamera::GetRollAngle); }
double FieldAngleOf(ICamera3* camera) { return Read(camera, &ICamera::GetViewFieldAngle); }

// The up direction is updated last because it depends on the line of sight between both points. A
// failed ASSERT leaves only this function, and the caller runs on with a camera that is partly
// set.
void Aim(ICamera3* camera, WKSPointZ observer, WKSPointZ target) {
  ASSERT_EQ(camera->SetObserver(Point(observer.X, observer.Y, observer.Z).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(Point(target.X, target.Y, target.Z).get()), S_OK);
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
}

void LookNorth(ICamera3* camera, double distance, LONG width, LONG height, double fieldAngle) {
  ASSERT_EQ(camera->SetViewport(0, 0, width, height), S_OK);
  ASSERT_EQ(camera->SetViewFieldAngle(fieldAngle), S_OK);
  Aim(camera, {0, 0, 0}, {0, distance, 0});
}

// The tolerance applies to each coordinate separately, not to the distance between the points.
void ExpectNear(const WKSPointZ& expected, const WKSPointZ& actual, double tolerance) {
  EXPECT_NEAR(expected.X, actual.X, tolerance);
  EXPECT_NEAR(expected.Y, actual.Y, tolerance);
  EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

// Exact comparison: a NaN coordinate fails even against another NaN, while 0 and -0 count as
// equal.
void ExpectSame(const WKSPointZ& expected, const WKSPointZ& actual) {
  EXPECT_EQ(expected.X, actual.X);
  EXPECT_EQ(expected.Y, actual.Y);
  EXPECT_EQ(expected.Z, actual.Z);
}

}  // namespace nav_test
