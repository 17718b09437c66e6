// The default views of an extent and of a sphere, and zooming in both projections.
#include "camera_nav_support.h"

#include <cmath>
#include <numbers>

namespace nav_test {
namespace {

using ZoomTest = CameraTest;

// The ortho zoom and pan as a saved camera holds them (no interface reports them).
struct OrthoState {
  double zoom, panX, panY;
};
OrthoState OrthoOf(ICamera3* camera) {
  const ByteVector bytes = SaveBytes(camera);
  const std::size_t tail = 36 + 20 + U32At(bytes, 36 + 16);
  return {F64At(bytes, tail + 48), F64At(bytes, tail + 56), F64At(bytes, tail + 64)};
}

TEST_F(ZoomTest, DefaultViewOfAFlatSquare) {
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 0).get()), S_OK);
  ExpectSame({50, 50, 0}, TargetPoint(camera.get()));
  const double r = std::sqrt(50.0 * 50 * 3) * 1.2;  // z widened by 50 each side
  EXPECT_NEAR(r, 103.92, 0.005);
  EXPECT_NEAR(Distance(camera.get()), r / std::sin(27.5 * std::numbers::pi / 180), 1e-9);
  EXPECT_NEAR(Distance(camera.get()), 225.1, 0.05);
  ExpectNear({50 - 137.8, 50 - 137.8, 112.5}, ObserverPoint(camera.get()), 0.05);
  EXPECT_NEAR(Azimuth(camera.get()), 225, 1e-9);
  EXPECT_NEAR(Inclination(camera.get()), 30, 1e-9);
}

TEST_F(ZoomTest, DefaultViewOfASinglePoint) {
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(10, 10, 10, 10, 10, 10).get()), S_OK);
  ExpectSame({10, 10, 10}, TargetPoint(camera.get()));
  const double r = std::sqrt(3.0) * 1.0001 * 1.2;
  EXPECT_NEAR(Distance(camera.get()), r / std::sin(27.5 * std::numbers::pi / 180), 1e-12);
}

// The ortho branch takes the extent as the base of the top view, with zoom and pan reset;
// the perspective fields stay as they were.
TEST_F(ZoomTest, OrthoExtentResetsZoomAndPan) {
  ASSERT_EQ(camera->SetViewport(0, 0, 200, 200), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  const WKSPointZ observer = ObserverPoint(camera.get());
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  VARIANT_BOOL defined = VARIANT_FALSE;
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_TRUE);
  ASSERT_EQ(camera->Zoom(2), S_OK);
  ASSERT_EQ(camera->Pan(MakePoint(0, 0).get(), MakePoint(10, 10).get()), S_OK);
  ASSERT_NE(OrthoOf(camera.get()).zoom, 1.0);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 50, 50, 10).get()), S_OK);
  const OrthoState reset = OrthoOf(camera.get());
  EXPECT_EQ(reset.zoom, 1.0);
  EXPECT_EQ(reset.panX, 0.0);
  EXPECT_EQ(reset.panY, 0.0);
  ExpectSame(observer, ObserverPoint(camera.get()));
  // No extent: the ortho view is no longer defined.
  ASSERT_EQ(camera->ZoomToExtent(nullptr), S_OK);
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_FALSE);
}

// The same default view about a sphere, in either projection; radius 0 frames 1.2.
TEST_F(ZoomTest, DefaultViewOfASphere) {
  const struct {
    LONG projection;
    double radius, framed;
  } cases[] = {
      {CameraProjectionPerspective, 5, 6},
      {CameraProjectionOrtho, 5, 6},
      {CameraProjectionPerspective, 0, 1.2},
  };
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    ASSERT_EQ(c->SetRollAngle(40), S_OK);
    ASSERT_EQ(c->SetViewFieldAngle(90), S_OK);
    ASSERT_EQ(c->SetProjectionType(k.projection), S_OK);
    ASSERT_EQ(c->ZoomToSphere(MakePoint(10, 20, 30).get(), k.radius), S_OK);
    ExpectSame({10, 20, 30}, TargetPoint(c.get()));
    const double d = k.framed / std::sin(27.5 * std::numbers::pi / 180);
    EXPECT_NEAR(Distance(c.get()), d, 1e-12);
    const double h = d * std::cos(std::numbers::pi / 6) * std::sin(std::numbers::pi / 4);
    ExpectNear({10 - h, 20 - h, 30 + d / 2}, ObserverPoint(c.get()), 1e-9);
    EXPECT_EQ(Roll(c.get()), 0.0);
    EXPECT_EQ(ViewAngle(c.get()), 55.0);
    const WKSPointZ up = Up(c.get());  // recalculated with roll 0
    EXPECT_NEAR(up.Z, std::cos(std::numbers::pi / 6), 1e-12);
  }
}

TEST_F(ZoomTest, SphereArgumentsAreChecked) {
  EXPECT_EQ(camera->ZoomToSphere(nullptr, 5), E_INVALIDARG);
  EXPECT_EQ(camera->ZoomToSphere(MakePoint(0, 0, 0).get(), std::nan("")), E_INVALIDARG);
  EXPECT_EQ(camera->ZoomToSphere(MakePoint(0, 0, 0).get(), INFINITY), E_INVALIDARG);
  EXPECT_TRUE(TargetPoint(camera.get()).IsEmpty());
}

// Perspective zoom multiplies the distance by f twice: 100 -> 400 for f = 2.
TEST_F(ZoomTest, PerspectiveZoomSquaresTheFactor) {
  Aim(camera.get(), {0, -60, 80}, {0, 0, 0});
  ASSERT_EQ(camera->Zoom(2), S_OK);
  EXPECT_NEAR(Distance(camera.get()), 400, 1e-12);
  ExpectNear({0, -240, 320}, ObserverPoint(camera.get()), 1e-12);
  ASSERT_EQ(camera->Zoom(0.5), S_OK);
  EXPECT_NEAR(Distance(camera.get()), 100, 1e-12);
}

// On a camera without a target the stored distance is still multiplied; E_FAIL.
TEST_F(ZoomTest, PerspectiveZoomWithoutTargetFails) {
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 0).get()), S_OK);
  const double d = Distance(camera.get());
  ASSERT_EQ(camera->ZoomToExtent(nullptr), S_OK);
  EXPECT_EQ(camera->Zoom(2), E_FAIL);
  EXPECT_EQ(Distance(camera.get()), 2 * d);
}

TEST_F(ZoomTest, OrthoZoomMultipliesTheZoomFactor) {
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  ASSERT_EQ(camera->Zoom(2), S_OK);
  EXPECT_EQ(OrthoOf(camera.get()).zoom, 2.0);
  ASSERT_EQ(camera->Zoom(2), S_OK);
  EXPECT_EQ(OrthoOf(camera.get()).zoom, 4.0);
  // Factors that would leave a zoom the view cannot come back from (0, negative, not
  // finite, or overflowing 4 * f) are refused and change nothing.
  for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY), 1e308}) {
    EXPECT_EQ(camera->Zoom(bad), E_INVALIDARG) << bad;
  }
  EXPECT_EQ(OrthoOf(camera.get()).zoom, 4.0);
}

}  // namespace
}  // namespace nav_test
