// The default view of an extent (which the polar setters fall back to), the viewing
// distance, and the vertical field angle that follows the viewport.
#include "camera_support.h"

#include "camera/camera.h"
#include "obcore/obcore.h"

#include <cmath>
#include <numbers>

namespace camera_test {
namespace {

using CameraZoomTest = CameraTest;

TEST_F(CameraZoomTest, DefaultViewOfAFlatSquare) {
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 0).get()), S_OK);
  ExpectNear({50, 50, 0}, Target(camera.get()), 0);
  // z widened by 50 each side; r = |(100, 100, 50) - (50, 50, 0)| * 1.2.
  const double r = std::sqrt(3 * 50.0 * 50) * 1.2;
  EXPECT_NEAR(r, 103.92, 0.005);
  const double d = r / std::sin(27.5 * std::numbers::pi / 180);
  EXPECT_NEAR(Distance(camera.get()), d, 1e-9);
  EXPECT_NEAR(d, 225.1, 0.05);
  const double horizontal = d * std::cos(std::numbers::pi / 6) * std::sin(std::numbers::pi / 4);
  ExpectNear({50 - horizontal, 50 - horizontal, d * 0.5}, Observer(camera.get()), 1e-9);
  EXPECT_NEAR(Observer(camera.get()).X, 50 - 137.8, 0.05);
  EXPECT_NEAR(Observer(camera.get()).Z, 112.5, 0.05);
  EXPECT_NEAR(Azimuth(camera.get()), 225, 1e-9);
  EXPECT_NEAR(Inclination(camera.get()), 30, 1e-9);
  VARIANT_BOOL defined = VARIANT_FALSE;
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_TRUE);
}

// Roll and field angle are reset; the up direction follows with roll 0.
TEST_F(CameraZoomTest, DefaultViewResetsRollAndFieldAngle) {
  ASSERT_EQ(camera->SetRollAngle(30), S_OK);
  ASSERT_EQ(camera->SetViewFieldAngle(90), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(-1, -1, -1, 1, 1, 1).get()), S_OK);
  double value = -1;
  EXPECT_EQ(camera->GetRollAngle(&value), S_OK);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(camera->GetViewFieldAngle(&value), S_OK);
  EXPECT_EQ(value, 55.0);
  const WKSPointZ up = Up(camera.get());
  EXPECT_NEAR(up.Z, std::cos(std::numbers::pi / 6), 1e-12);  // level up vector of a 30 degree view
  EXPECT_NEAR(std::hypot(up.X, up.Y), 0.5, 1e-12);
}

TEST_F(CameraZoomTest, DefaultViewOfASinglePoint) {
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(10, 10, 10, 10, 10, 10).get()), S_OK);
  ExpectNear({10, 10, 10}, Target(camera.get()), 0);
  const double r = std::sqrt(3.0) * 1.0001 * 1.2;
  EXPECT_NEAR(Distance(camera.get()), r / std::sin(27.5 * std::numbers::pi / 180), 1e-9);
}

// Extents of several shapes: the framed radius is half the widened box's diagonal plus 20%.
TEST_F(CameraZoomTest, FlatSidesAreWidenedBeforeFraming) {
  const struct {
    double xmin, ymin, zmin, xmax, ymax, zmax;
    double radius;
  } cases[] = {
      {0, 0, 0, 0, 100, 0, std::sqrt(3 * 50.0 * 50) * 1.2},     // a line along y
      {0, 0, 0, 0, 100, 10, std::sqrt(25 + 2500 + 25.0) * 1.2},  // x limited by z's half
      {0, 0, 0, 40, 0, 0, std::sqrt(3 * 20.0 * 20) * 1.2},       // a line along x
      {0, 0, 0, 40, 100, 0, std::sqrt(400 + 2500 + 400.0) * 1.2},
      {-2, 3, 1, 2, 3, 5, std::sqrt(4 + 4 + 4.0) * 1.2},         // y flat, limited by z
  };
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    ASSERT_EQ(c->ZoomToExtent(MakeEnvelope(k.xmin, k.ymin, k.zmin, k.xmax, k.ymax, k.zmax).get()),
              S_OK);
    EXPECT_NEAR(Distance(c.get()), k.radius / std::sin(27.5 * std::numbers::pi / 180), 1e-9)
        << k.xmin << " " << k.ymin << " " << k.xmax << " " << k.ymax;
  }
}

// A z bound that is not a number counts as 0.
TEST_F(CameraZoomTest, MissingZBoundsCountAsZero) {
  ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  ASSERT_EQ(box->PutCoords(0, 0, 100, 100), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(box.get()), S_OK);
  ExpectNear({50, 50, 0}, Target(camera.get()), 0);
}

TEST_F(CameraZoomTest, NoOrAnEmptyExtentEmptiesTheTarget) {
  for (bool useEmpty : {false, true}) {
    ComPtr<ICamera3> c = NewCamera();
    ASSERT_EQ(c->ZoomToExtent(MakeEnvelope(0, 0, 0, 10, 10, 10).get()), S_OK);
    const WKSPointZ observer = Observer(c.get());
    ComPtr<IGeoEnvelope> empty = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
    ASSERT_EQ(c->ZoomToExtent(useEmpty ? empty.get() : nullptr), S_OK);
    VARIANT_BOOL defined = VARIANT_TRUE;
    EXPECT_EQ(c->IsDefined(&defined), S_FALSE);
    ComPtr<ICameraInternal> internal = c.query<ICameraInternal>();
    WKSPointZ target{};
    EXPECT_EQ(internal->GetTargetPoint(&target), S_OK);
    EXPECT_TRUE(target.IsEmpty());
    ExpectNear(observer, Observer(c.get()), 0);  // nothing else changes
  }
}

// The observer moves along the view offset; the offset keeps its length.
TEST_F(CameraZoomTest, SetViewingDistanceMovesTheObserverAlongTheOffset) {
  Place(camera.get(), {0, -3, 4}, {0, 0, 0});
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
  ASSERT_EQ(camera->SetViewingDistance(10), S_OK);
  ExpectNear({0, -6, 8}, Observer(camera.get()), 1e-12);
  EXPECT_EQ(Distance(camera.get()), 10.0);
  ASSERT_EQ(camera->SetViewingDistance(-5), S_OK);  // reversed
  ExpectNear({0, 3, -4}, Observer(camera.get()), 1e-12);
  EXPECT_EQ(Distance(camera.get()), -5.0);
}

// The vertical field angle spans the viewport's height for a view field angle across its
// diagonal, with the half-degree constant 0.008726647 and its inverse 114.591559025.
double Vertical(double fov, double w, double h) {
  return std::atan(h / std::sqrt(w * w + h * h) * std::tan(fov * 0.008726647)) * 114.591559025;
}

stratix::Camera* Object(ICamera3* camera) { return static_cast<stratix::Camera*>(camera); }

TEST_F(CameraZoomTest, VerticalFieldAngleFollowsViewportAndFieldAngle) {
  EXPECT_EQ(Object(camera.get())->VerticalFieldAngle(), 0.0);  // not derived until asked
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  EXPECT_NEAR(Object(camera.get())->VerticalFieldAngle(), 34.7, 0.05);
  EXPECT_EQ(Object(camera.get())->VerticalFieldAngle(), Vertical(55, 800, 600));
  EXPECT_EQ(Object(camera.get())->AspectRatio(), 800.0 / 600.0);
  ASSERT_EQ(camera->SetViewFieldAngle(90), S_OK);
  EXPECT_EQ(Object(camera.get())->VerticalFieldAngle(), Vertical(90, 800, 600));
  ASSERT_EQ(camera->SetViewport(0, 0, 0, 0), S_OK);  // width 0 accepted, height kept as 1
  EXPECT_EQ(Object(camera.get())->AspectRatio(), 0.0);
  EXPECT_EQ(Object(camera.get())->VerticalFieldAngle(), Vertical(90, 0, 1));
}

// The default view recomputes the vertical angle with the folded constant 0.479965585.
TEST_F(CameraZoomTest, DefaultViewRecomputesTheVerticalAngle) {
  ASSERT_EQ(camera->SetViewport(0, 0, 640, 480), S_OK);
  ASSERT_EQ(camera->SetViewFieldAngle(120), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 1, 1, 1).get()), S_OK);
  const double expected =
      std::atan(480 / std::sqrt(640.0 * 640 + 480.0 * 480) * std::tan(0.479965585)) *
      114.591559025;
  EXPECT_EQ(Object(camera.get())->VerticalFieldAngle(), expected);
}

}  // namespace
}  // namespace camera_test
