// Walking, dragging, turning, levelling and the vertical exaggeration.
#include "camera_nav_support.h"

#include <cmath>
#include <numbers>

namespace nav_test {
namespace {

using WalkTest = CameraTest;

struct MoveCase {
  const char* name;
  WKSPointZ observer, target;
  LONG direction;
  double step;
  WKSPointZ shift;  // of observer and target alike
};

// L = |o| = 100 in every case.
const MoveCase kMoveCases[] = {
    {"forward", {0, -100, 0}, {0, 0, 0}, 1, 0.1, {0, 10, 0}},
    {"backward", {0, -100, 0}, {0, 0, 0}, 2, 0.1, {0, -10, 0}},
    {"right", {0, -100, 0}, {0, 0, 0}, 3, 0.1, {10, 0, 0}},
    {"left", {0, -100, 0}, {0, 0, 0}, 4, 0.1, {-10, 0, 0}},
    {"forward, diagonal", {-60, -80, 0}, {0, 0, 0}, 1, 0.5, {30, 40, 0}},
    // Inclined view: the horizontal step still has length L * step.
    {"forward, inclined", {0, -60, 80}, {0, 0, 0}, 1, 0.1, {0, 10, 0}},
    // Vertical: vz = oz * L * 3 * step / h = 80 * 100 * 0.3 / 60.
    {"down", {0, -60, 80}, {0, 0, 0}, 5, 0.1, {0, 0, -40}},
    {"up", {0, -60, 80}, {0, 0, 0}, 6, 0.1, {0, 0, 40}},
    // Straight above the target (h = 0): v = (L * step, L * step), vz = L * 3 * step.
    {"forward from above", {0, 0, 100}, {0, 0, 0}, 1, 0.1, {-10, -10, 0}},
    {"up from above", {0, 0, 100}, {0, 0, 0}, 6, 0.1, {0, 0, 30}},
    {"no such direction", {0, -100, 0}, {0, 0, 0}, 7, 0.1, {0, 0, 0}},
    {"direction 0", {0, -100, 0}, {0, 0, 0}, 0, 0.1, {0, 0, 0}},
};

TEST_F(WalkTest, MoveWalksObserverAndTargetTogether) {
  for (const MoveCase& k : kMoveCases) {
    SCOPED_TRACE(k.name);
    ComPtr<ICamera3> c = NewCamera();
    Aim(c.get(), k.observer, k.target);
    ASSERT_EQ(c->Move(k.direction, k.step), S_OK);
    ExpectNear(k.observer + k.shift, ObserverPoint(c.get()), 1e-12);
    ExpectNear(k.target + k.shift, TargetPoint(c.get()), 1e-12);
    EXPECT_NEAR(Distance(c.get()), 100, 1e-12);
  }
  EXPECT_EQ(camera->Move(1, std::nan("")), E_INVALIDARG);
}

// A camera that sees the plane through the target from above at an angle.
void PanCamera(ICamera3* camera) {
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  ASSERT_EQ(camera->SetViewFieldAngle(60), S_OK);
  Aim(camera, {20, -100, 50}, {0, 0, 0});
}

// Where the ray through the pixel meets the plane through the target perpendicular to
// the line of sight.
WKSPointZ UnderPixel(ICamera3* camera, LONG x, LONG y) {
  const WKSPointZ eye = ObserverPoint(camera);
  const WKSPointZ o = eye - TargetPoint(camera);
  const WKSPointZ d = RayDirection(camera, x, y);
  const double t = -Dot(o, o) / Dot(o, d);
  return eye + t * d;
}

TEST_F(WalkTest, PanBringsTheScenePointUnderTheOtherPixel) {
  const struct {
    double fx, fy, tx, ty;
  } cases[] = {{200, 150, 500, 400}, {400, 300, 410, 290}, {799, 0, 0, 599}, {10.9, 20.2, 30, 40}};
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    PanCamera(c.get());
    const WKSPointZ grabbed = UnderPixel(c.get(), LONG(k.fx), LONG(k.fy));
    const WKSPointZ offset = ObserverPoint(c.get()) - TargetPoint(c.get());
    ASSERT_EQ(c->Pan(MakePoint(k.fx, k.fy).get(), MakePoint(k.tx, k.ty).get()), S_OK);
    ExpectNear(grabbed, UnderPixel(c.get(), LONG(k.tx), LONG(k.ty)), 1e-9);
    ExpectNear(offset, ObserverPoint(c.get()) - TargetPoint(c.get()), 1e-9);
    EXPECT_NEAR(Distance(c.get()), std::sqrt(20 * 20 + 100 * 100 + 50 * 50.0), 1e-12);
  }
}

TEST_F(WalkTest, PanFromAPixelToItselfChangesNothing) {
  PanCamera(camera.get());
  const WKSPointZ observer = ObserverPoint(camera.get());
  const WKSPointZ target = TargetPoint(camera.get());
  ASSERT_EQ(camera->Pan(MakePoint(123, 456).get(), MakePoint(123, 456).get()), S_OK);
  ExpectSame(observer, ObserverPoint(camera.get()));
  ExpectSame(target, TargetPoint(camera.get()));
}

TEST_F(WalkTest, PanOnAnUndefinedCameraDoesNothing) {
  ASSERT_EQ(camera->SetObserver(MakePoint(0, -10, 0).get()), S_OK);
  EXPECT_EQ(camera->Pan(MakePoint(0, 0).get(), MakePoint(10, 10).get()), S_OK);
  ExpectSame({0, -10, 0}, ObserverPoint(camera.get()));
  EXPECT_EQ(camera->Pan(nullptr, MakePoint(1, 1).get()), E_POINTER);
  EXPECT_EQ(camera->Pan(MakePoint(1, 1).get(), nullptr), E_POINTER);
}

// A camera whose rays cannot be built (up along the line of sight) is left where it is.
TEST_F(WalkTest, PanOnADegenerateCameraFails) {
  Aim(camera.get(), {0, 0, 100}, {0, 0, 0});  // straight down: level up vector (0, 0, 0)
  ASSERT_EQ(camera->SetUpDirection(MakeVector(0, 0, 1).get()), S_OK);
  EXPECT_EQ(camera->Pan(MakePoint(0, 0).get(), MakePoint(10, 10).get()), E_FAIL);
  ExpectSame({0, 0, 100}, ObserverPoint(camera.get()));
}

// Ortho: the pan moves by the pixel difference in world units (y downwards on screen).
TEST_F(WalkTest, OrthoPanMovesTheViewCentre) {
  ASSERT_EQ(camera->SetViewport(0, 0, 200, 200), S_OK);
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  double s = 0;
  ASSERT_EQ(camera->GetOrthoScale(&s), S_OK);
  ASSERT_GT(s, 0);
  ASSERT_EQ(camera->Pan(MakePoint(10, 10).get(), MakePoint(30, 50).get()), S_OK);
  const ByteVector bytes = SaveBytes(camera.get());
  const std::size_t tail = 36 + 20 + U32At(bytes, 36 + 16);
  EXPECT_DOUBLE_EQ(F64At(bytes, tail + 56), -20 / s);
  EXPECT_DOUBLE_EQ(F64At(bytes, tail + 64), 40 / s);
  ComPtr<IGeoPoint> centre;
  ASSERT_EQ(camera->GetObserver(centre.put()), S_OK);
  double x = 0, y = 0;
  ASSERT_EQ(centre->QueryCoords(&x, &y), S_OK);
  EXPECT_DOUBLE_EQ(x, 50 - 20 / s);
  EXPECT_DOUBLE_EQ(y, 50 + 40 / s);
}

// Turning moves the target about the observer's vertical (counter-clockwise seen from
// above for positive angles); distance and view offset stay as they were.
TEST_F(WalkTest, TurnSwingsTheTargetAboutTheObserver) {
  Aim(camera.get(), {1, 1, 1}, {1, 11, 6});
  const double distance = Distance(camera.get());
  const double azimuth = Azimuth(camera.get());
  ASSERT_EQ(camera->Turn(90), S_OK);
  ExpectNear({-9, 1, 6}, TargetPoint(camera.get()), 1e-12);
  ExpectSame({1, 1, 1}, ObserverPoint(camera.get()));
  EXPECT_EQ(Distance(camera.get()), distance);
  EXPECT_EQ(Azimuth(camera.get()), azimuth);
  ASSERT_EQ(camera->Turn(-180), S_OK);
  ExpectNear({11, 1, 6}, TargetPoint(camera.get()), 1e-12);
  EXPECT_EQ(camera->Turn(INFINITY), E_INVALIDARG);
}

TEST_F(WalkTest, LevellingSetsOneHeightToTheOther) {
  Aim(camera.get(), {0, -100, 50}, {0, 0, 0});
  ASSERT_EQ(camera->LevelTarget(), S_OK);
  ExpectSame({0, 0, 50}, TargetPoint(camera.get()));
  EXPECT_EQ(Distance(camera.get()), 100);
  EXPECT_NEAR(Inclination(camera.get()), std::asin(50 / 100.0) * 180 / std::numbers::pi,
              1e-9);  // offset kept

  Aim(camera.get(), {0, -100, 50}, {0, 0, 0});
  ASSERT_EQ(camera->LevelObserver(), S_OK);
  ExpectSame({0, -100, 0}, ObserverPoint(camera.get()));
  EXPECT_EQ(Distance(camera.get()), 100);
}

TEST_F(WalkTest, VerticalExaggerationScalesTheTargetHeight) {
  Aim(camera.get(), {0, -100, 110}, {0, 0, 10});
  ASSERT_EQ(camera->SetVerticalExaggeration(2), S_OK);
  EXPECT_EQ(TargetPoint(camera.get()).Z, 20);
  EXPECT_EQ(ObserverPoint(camera.get()).Z, 120);
  EXPECT_NEAR(Distance(camera.get()), std::sqrt(100 * 100 * 2.0), 1e-12);
  ComPtr<ICameraInternal> internal = camera.query<ICameraInternal>();
  double factor = 0;
  ASSERT_EQ(internal->GetVerticalExaggeration(&factor), S_OK);
  EXPECT_EQ(factor, 2);
  ASSERT_EQ(camera->SetVerticalExaggeration(1), S_OK);
  EXPECT_EQ(TargetPoint(camera.get()).Z, 10);
  EXPECT_EQ(ObserverPoint(camera.get()).Z, 110);
  // From a factor of 0 the heights cannot be rescaled: only the factor changes.
  ASSERT_EQ(camera->SetVerticalExaggeration(0), S_OK);
  ASSERT_EQ(camera->SetVerticalExaggeration(3), S_OK);
  EXPECT_EQ(TargetPoint(camera.get()).Z, 0);
  EXPECT_EQ(ObserverPoint(camera.get()).Z, 100);
  EXPECT_EQ(camera->SetVerticalExaggeration(std::nan("")), E_INVALIDARG);
  ASSERT_EQ(internal->GetVerticalExaggeration(&factor), S_OK);
  EXPECT_EQ(factor, 3);
}

TEST_F(WalkTest, VerticalExaggerationOfAnUndefinedCameraIsOnlyStored) {
  ASSERT_EQ(camera->SetVerticalExaggeration(4), S_OK);
  ComPtr<ICameraInternal> internal = camera.query<ICameraInternal>();
  double factor = 0;
  ASSERT_EQ(internal->GetVerticalExaggeration(&factor), S_OK);
  EXPECT_EQ(factor, 4);
  EXPECT_TRUE(TargetPoint(camera.get()).IsEmpty());
}

}  // namespace
}  // namespace nav_test
