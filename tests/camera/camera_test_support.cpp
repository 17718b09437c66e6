#include "camera_test_support.h"

#include "stratix/host/obcore.h"
#include "stratix/interfaces/classes.h"
#include "stratix/module/entry_points.h"

#include <cstdlib>
#include <string>

namespace camera_test {

void RegistryFixture::SetUp() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "camera-registry-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  setenv("STRATIX_REGISTRY_DIR", dir_.c_str(), 1);
}

void RegistryFixture::TearDown() {
  unsetenv("STRATIX_REGISTRY_DIR");
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

ComPtr<IClassFactory> CameraFactory() {
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void()), S_OK);
  return factory;
}

ComPtr<ICamera3> NewCamera() {
  ComPtr<ICamera3> camera;
  ComPtr<IClassFactory> factory = CameraFactory();
  if (factory) {
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ICamera3, camera.put_void()), S_OK);
  }
  return camera;
}

void CameraTest::SetUp() {
  RegistryFixture::SetUp();
  camera = NewCamera();
  ASSERT_TRUE(camera);
}

void CameraTest::TearDown() {
  camera = nullptr;
  RegistryFixture::TearDown();
}

ComPtr<IGeoPoint> MakePoint(double x, double y, double z) {
  ComPtr<IGeoPoint> p = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  EXPECT_TRUE(p);
  if (p) {
    p->PutCoords(x, y);
    p->PutZ(z);
  }
  return p;
}

ComPtr<IGeoVector3D> MakeVector(double x, double y, double z) {
  ComPtr<IGeoVector3D> v = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  EXPECT_TRUE(v);
  if (v) v->PutComponents(x, y, z);
  return v;
}

ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double zmin, double xmax,
                                  double ymax, double zmax) {
  ComPtr<IGeoEnvelope> e = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  EXPECT_TRUE(e);
  if (e) {
    e->PutCoords(xmin, ymin, xmax, ymax);
    e->PutZMin(zmin);
    e->PutZMax(zmax);
  }
  return e;
}

Xyz Coords(IGeoPoint* point) {
  Xyz c{0, 0, 0};
  EXPECT_EQ(point->QueryCoords(&c.x, &c.y), S_OK);
  EXPECT_EQ(point->GetZ(&c.z), S_OK);
  return c;
}

Xyz Components(IGeoVector3D* vector) {
  Xyz c{0, 0, 0};
  EXPECT_EQ(vector->QueryComponents(&c.x, &c.y, &c.z), S_OK);
  return c;
}

Xyz Observer(ICamera3* camera) {
  ComPtr<IGeoPoint> p;
  EXPECT_EQ(camera->GetObserver(p.put()), S_OK);
  return p ? Coords(p.get()) : Xyz{0, 0, 0};
}

Xyz Target(ICamera3* camera) {
  ComPtr<IGeoPoint> p;
  EXPECT_EQ(camera->GetTarget(p.put()), S_OK);
  return p ? Coords(p.get()) : Xyz{0, 0, 0};
}

Xyz Up(ICamera3* camera) {
  ComPtr<IGeoVector3D> v;
  EXPECT_EQ(camera->GetUpDirection(v.put()), S_OK);
  return v ? Components(v.get()) : Xyz{0, 0, 0};
}

double Azimuth(ICamera3* camera) {
  double a = -1;
  EXPECT_EQ(camera->GetAzimuth(&a), S_OK);
  return a;
}

double Inclination(ICamera3* camera) {
  double i = -1000;
  EXPECT_EQ(camera->GetInclination(&i), S_OK);
  return i;
}

double Distance(ICamera3* camera) {
  double d = -1;
  EXPECT_EQ(camera->GetViewingDistance(&d), S_OK);
  return d;
}

void Place(ICamera3* camera, Xyz observer, Xyz target) {
  ASSERT_EQ(camera->SetObserver(MakePoint(observer.x, observer.y, observer.z).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(target.x, target.y, target.z).get()), S_OK);
}

void ExpectNear(Xyz expected, Xyz actual, double tolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace camera_test
