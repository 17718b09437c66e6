// Pick rays: the direction through a pixel (perspective and ortho), through a point
// given in pixels, and the ray with its origin.
#include "camera_nav_support.h"

#include "obcore/obcore.h"

#include <cmath>

namespace nav_test {
namespace {

using RayTest = CameraTest;

// 800 x 600, 90 degrees, looking along +y with up +z: focal length 500 / tan 45 = 500.
TEST_F(RayTest, PinholeRaysThroughPixels) {
  LookNorth(camera.get(), 100, 800, 600, 90);
  const struct {
    LONG x, y;
    WKSPointZ d;
  } cases[] = {
      {400, 300, {0, 500, 0}},      {800, 300, {400, 500, 0}},   {0, 300, {-400, 500, 0}},
      {400, 0, {0, 500, 300}},      {400, 600, {0, 500, -300}},  {0, 0, {-400, 500, 300}},
      {-100, 900, {-500, 500, -600}},  // outside the viewport: the same pinhole
  };
  for (const auto& k : cases) {
    ExpectNear(k.d, RayDirection(camera.get(), k.x, k.y), 1e-9);
  }
}

// The direction solves R . d = px, U . d = py, F . d = f with the up direction as stored,
// so an up direction that is not a unit vector, or not perpendicular to the line of
// sight, changes the ray (a sum px R + py U + f F would not).
TEST_F(RayTest, RaysSolveTheSystemForAnyUpDirection) {
  const struct {
    WKSPointZ up;
    LONG x, y;
    WKSPointZ d;
  } cases[] = {
      {{0, 0, 2}, 800, 0, {200, 500, 150}},   // R = (2, 0, 0), U = (0, 0, 2)
      {{0, 1, 1}, 400, 300, {0, 500, -500}},  // U . d = d.y + d.z = 0
      {{0, 1, 1}, 800, 0, {400, 500, -200}},
      {{1, 0, 1}, 400, 300, {0, 500, 0}},     // R = (1, 0, -1): d.x - d.z = 0, d.x + d.z = 0
  };
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    LookNorth(c.get(), 100, 800, 600, 90);
    ASSERT_EQ(c->SetUpDirection(MakeVector(k.up.X, k.up.Y, k.up.Z).get()), S_OK);
    ExpectNear(k.d, RayDirection(c.get(), k.x, k.y), 1e-9);
  }
}

// A camera without a line of sight, with the up direction along it, without an up
// direction or with a field angle of 0 has no rays: E_FAIL and (0, 0, 0).
TEST_F(RayTest, DegenerateCamerasHaveNoRays) {
  const struct {
    const char* name;
    WKSPointZ observer, target, up;
    double fieldAngle;
  } cases[] = {
      {"no view offset", {1, 1, 1}, {1, 1, 1}, {0, 0, 1}, 55},
      {"up along the line of sight", {0, 0, 100}, {0, 0, 0}, {0, 0, 1}, 55},
      {"zero up", {0, -100, 0}, {0, 0, 0}, {0, 0, 0}, 55},
      {"field angle 0", {0, -100, 0}, {0, 0, 0}, {0, 0, 1}, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ComPtr<ICamera3> c = NewCamera();
    ASSERT_EQ(c->SetViewport(0, 0, 640, 480), S_OK);
    ASSERT_EQ(c->SetViewFieldAngle(k.fieldAngle), S_OK);
    ASSERT_EQ(c->SetObserver(MakePoint(k.observer.X, k.observer.Y, k.observer.Z).get()), S_OK);
    ASSERT_EQ(c->SetTarget(MakePoint(k.target.X, k.target.Y, k.target.Z).get()), S_OK);
    c->UpdateUpDirection();
    ASSERT_EQ(c->SetUpDirection(MakeVector(k.up.X, k.up.Y, k.up.Z).get()), S_OK);
    ComPtr<IGeoVector3D> v = MakeVector(7, 7, 7);
    EXPECT_EQ(c->GetRayDirection(10, 10, v.get()), E_FAIL);
    WKSPointZ d{};
    v->QueryComponents(&d.X, &d.Y, &d.Z);
    ExpectSame({0, 0, 0}, d);
    ComPtr<IGeoRay> ray;
    EXPECT_EQ(c->GetRay(10, 10, ray.put()), E_FAIL);
    EXPECT_FALSE(ray);
  }
  ComPtr<ICamera3> fresh = NewCamera();  // nothing set at all
  EXPECT_EQ(fresh->GetRayDirection(0, 0, MakeVector(0, 0, 0).get()), E_FAIL);
}

// The point's x and y are truncated toward zero to whole pixels.
TEST_F(RayTest, RayAtPointTruncatesToPixels) {
  LookNorth(camera.get(), 100, 800, 600, 90);
  const struct {
    double x, y;
    LONG px, py;
  } cases[] = {{10.9, 20.2, 10, 20}, {-0.5, 300, 0, 300}, {-1.5, -7.99, -1, -7}, {400, 300, 400, 300}};
  for (const auto& k : cases) {
    ComPtr<IGeoVector3D> v;
    ASSERT_EQ(camera->GetRayDirectionAtPoint(MakePoint(k.x, k.y).get(), v.put()), S_OK);
    WKSPointZ d{};
    ASSERT_EQ(v->QueryComponents(&d.X, &d.Y, &d.Z), S_OK);
    ExpectSame(RayDirection(camera.get(), k.px, k.py), d);
  }
}

TEST_F(RayTest, RayAtPointRefusesCoordinatesThatAreNoPixels) {
  LookNorth(camera.get(), 100, 800, 600, 90);
  for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY), 3e9, -2147483649.0}) {
    ComPtr<IGeoVector3D> v = MakeVector(1, 2, 3);
    IGeoVector3D* raw = v.get();
    EXPECT_EQ(camera->GetRayDirectionAtPoint(MakePoint(bad, 0).get(), &raw), E_INVALIDARG) << bad;
    EXPECT_EQ(raw, nullptr);
  }
  ComPtr<IGeoVector3D> v;
  EXPECT_EQ(camera->GetRayDirectionAtPoint(MakePoint(2147483647.5, 0).get(), v.put()), S_OK);
  EXPECT_EQ(camera->GetRayDirectionAtPoint(nullptr, v.put()), E_POINTER);
  EXPECT_EQ(camera->GetRayDirectionAtPoint(MakePoint(0, 0).get(), nullptr), E_POINTER);
}

WKSPointZ OriginOf(IGeoRay* ray) {
  ComPtr<IGeoPoint> origin;
  EXPECT_EQ(ray->GetOrigin(origin.put()), S_OK);
  WKSPointZ p{};
  if (origin) {
    origin->QueryCoords(&p.X, &p.Y);
    origin->GetZ(&p.Z);
  }
  return p;
}

WKSPointZ VectorOf(IGeoRay* ray) {
  ComPtr<IGeoVector3D> vector;
  EXPECT_EQ(ray->GetVector(vector.put()), S_OK);
  WKSPointZ v{};
  if (vector) vector->QueryComponents(&v.X, &v.Y, &v.Z);
  return v;
}

TEST_F(RayTest, PerspectiveRayStartsAtTheObserver) {
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 20).get()), S_OK);
  ComPtr<IGeoRay> ray;
  ASSERT_EQ(camera->GetRay(123, 456, ray.put()), S_OK);
  ExpectSame(ObserverPoint(camera.get()), OriginOf(ray.get()));
  ExpectSame(RayDirection(camera.get(), 123, 456), VectorOf(ray.get()));
  EXPECT_EQ(camera->GetRay(0, 0, nullptr), E_POINTER);
}

// Ortho rays point straight down from above the scene: x / s + D.xmin,
// (H - y) / s + D.ymin, (D.zmax + 0.1) * 10.
TEST_F(RayTest, OrthoRaysStartAboveTheDisplayedExtent) {
  ASSERT_EQ(camera->SetViewport(0, 0, 200, 200), S_OK);
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(10, 20, 0, 110, 120, 7).get()), S_OK);
  double s = 0;
  ASSERT_EQ(camera->GetOrthoScale(&s), S_OK);
  ASSERT_GT(s, 0);
  const struct {
    LONG x, y;
  } pixels[] = {{0, 200}, {50, 40}, {200, 0}, {-10, 300}};
  for (const auto& p : pixels) {
    ComPtr<IGeoRay> ray;
    ASSERT_EQ(camera->GetRay(p.x, p.y, ray.put()), S_OK);
    ExpectNear({p.x / s + 10, (200 - p.y) / s + 20, 71}, OriginOf(ray.get()), 1e-12);
    ExpectSame({0, 0, -1}, VectorOf(ray.get()));
    ExpectSame({0, 0, -1}, RayDirection(camera.get(), p.x, p.y));
  }
  ComPtr<IGeoRay> corner;
  ASSERT_EQ(camera->GetRay(0, 200, corner.put()), S_OK);
  ExpectNear({10, 20, (7 + 0.1) * 10}, OriginOf(corner.get()), 1e-12);
}

}  // namespace
}  // namespace nav_test
