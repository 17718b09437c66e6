// Visibility of spheres and boxes, and distances from the eye.
#include "camera_nav_support.h"

#include <cmath>
#include <numbers>

namespace nav_test {
namespace {

using VisibilityTest = CameraTest;

// One sphere and the answers expected for it from the fixed eye. The distance runs from the eye to
// the nearest point of the surface, is 0 when the eye is inside or on it, and is checked for
// spheres that are not visible too.
struct SphereCase {
  const char* name;
  WKSPointZ centre;
  double radius;
  bool visible;
  double distance;
};

// The eye at the origin looking along +y with a view field angle of 90 (half-angle 45).
const double kS10 = std::sin(10 * std::numbers::pi / 180);
// The sine of 10 degrees gives a sphere at distance 100 a radius that spans 10 degrees to either
// side of its centre, about 17.4. Centred 50 degrees off the axis it covers 40 to 60 degrees and
// so crosses the 45 degree edge; centred at 60 degrees it stops at 50 and misses. The ratio 1e-10
// is the square of radius over distance, (1 / 100000)². A radius of 0 has an even smaller ratio,
// yet such a point counts as visible when it lies inside the cone.
const SphereCase kSphereCases[] = {
    {"eye inside, behind", {0, -5, 0}, 10, true, 0},
    {"eye on the surface", {0, -10, 0}, 10, true, 0},
    {"ahead", {0, 100, 0}, 10, true, 90},
    {"behind", {0, -100, 0}, 10, false, 90},
    {"too small for its distance (ratio 1e-10)", {0, 100000, 0}, 1, false, 99999},
    {"radius 0 ahead", {0, 50, 0}, 0, true, 50},
    {"radius 0 behind", {0, -50, 0}, 0, false, 50},
    // 50 degrees off the axis: outside the 45 degree cone unless the sphere reaches in.
    {"point outside the cone",
     {100 * std::sin(50 * std::numbers::pi / 180), 100 * std::cos(50 * std::numbers::pi / 180), 0},
     0,
     false,
     100},
    {"sphere reaching into the cone",
     {100 * std::sin(50 * std::numbers::pi / 180), 100 * std::cos(50 * std::numbers::pi / 180), 0},
     100 * kS10,
     true,
     100 - 100 * kS10},
    {"sphere just short of the cone",
     {0, 100 * std::cos(60 * std::numbers::pi / 180), 100 * std::sin(60 * std::numbers::pi / 180)},
     100 * kS10,
     false,
     100 - 100 * kS10},
};

// Gives each sphere test the eye and cone that the table assumes. The base SetUp has to run first
// because it creates the camera that LookNorth then aims.
class SphereTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    LookNorth(camera.get(), 100, 800, 600, 90);
  }
};

// Runs each case through both the public method and the internal one, which must agree on
// visibility; only the internal one also reports the distance.
TEST_F(SphereTest, SphereVisibilityCases) {
  ComPtr<ICameraInternal> internal = camera.query<ICameraInternal>();
  for (const SphereCase& k : kSphereCases) {
    SCOPED_TRACE(k.name);
    const VARIANT_BOOL expected = k.visible ? VARIANT_TRUE : VARIANT_FALSE;
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a call that returns S_OK without
    // writing its result fails the comparison.
    VARIANT_BOOL visible = 7;
    ASSERT_EQ(camera->IsSphereVisible(MakePoint(k.centre.X, k.centre.Y, k.centre.Z).get(), k.radius,
                                      &visible),
              S_OK);
    EXPECT_EQ(visible, expected);
    WKSPointZ centre = k.centre;
    // No expected distance is negative, so -1 shows up a result that was never written.
    double distance = -1;
    visible = 7;
    ASSERT_EQ(internal->GetSphereVisibility(&centre, k.radius, &visible, &distance), S_OK);
    EXPECT_EQ(visible, expected);
    EXPECT_NEAR(distance, k.distance, 1e-9);
  }
}

// The cone is taken from observer and target as they are now, not from an older offset.
TEST_F(SphereTest, SphereTestUsesTheCurrentLineOfSight) {
  // Only the target moves; the eye stays at the origin. The sphere at (0, -50, 0) was behind the
  // camera for the direction set in SetUp and is straight ahead for the new one, so a stale
  // direction would give VARIANT_FALSE.
  ASSERT_EQ(camera->SetTarget(MakePoint(0, -100, 0).get()), S_OK);  // now looking along -y
  VARIANT_BOOL visible = VARIANT_FALSE;
  ASSERT_EQ(camera->IsSphereVisible(MakePoint(0, -50, 0).get(), 1, &visible), S_OK);
  EXPECT_EQ(visible, VARIANT_TRUE);
}

TEST_F(VisibilityTest, EmptyEnvelopesAreNotVisibleInEitherProjection) {
  ASSERT_EQ(camera->SetViewport(0, 0, 200, 200), S_OK);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  for (LONG type : {CameraProjectionPerspective, CameraProjectionOrtho}) {
    ASSERT_EQ(camera->SetProjectionType(type), S_OK);
    // Zooming again under each projection gives ortho a base extent. Without one ortho answers
    // S_FALSE for a box with coordinates as well, and the check below would prove nothing about
    // empty envelopes.
    ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
    ComPtr<IGeoEnvelope> empty = EmptyEnvelope();
    // A null envelope is expected to behave like an empty one: S_FALSE with the result written,
    // not E_POINTER.
    for (IGeoEnvelope* envelope : {empty.get(), static_cast<IGeoEnvelope*>(nullptr)}) {
      VARIANT_BOOL visible = VARIANT_TRUE;
      EXPECT_EQ(camera->IsEnvelopeVisible(envelope, &visible), S_FALSE) << type;
      EXPECT_EQ(visible, VARIANT_FALSE);
    }
  }
}

// Ortho: the x-y rectangles of box and displayed extent overlap; touching counts.
TEST_F(VisibilityTest, OrthoEnvelopesOverlapTheDisplayedExtent) {
  ASSERT_EQ(camera->SetViewport(0, 0, 200, 200), S_OK);
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  VARIANT_BOOL visible = VARIANT_TRUE;
  // No base extent yet.
  EXPECT_EQ(camera->IsEnvelopeVisible(MakeEnvelope(0, 0, 0, 10, 10, 0).get(), &visible), S_FALSE);
  EXPECT_EQ(visible, VARIANT_FALSE);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  // The expected values take the displayed extent as 0 to 100 on both axes. The third box shares
  // just the corner (100, 100) and the fourth just the edge x = 0, and both count. The next two
  // miss by 0.5 and 0.1, and the last spans the whole x range but lies above in y, so both axes
  // must overlap.
  const struct {
    double xmin, ymin, xmax, ymax;
    bool visible;
  } cases[] = {
      {10, 10, 20, 20, true},      {-50, -50, 200, 200, true}, {100, 100, 150, 150, true},
      {-20, 40, 0, 60, true},      {100.5, 0, 120, 10, false}, {0, -30, 100, -0.1, false},
      {-10, 200, 300, 300, false},
  };
  for (const auto& k : cases) {
    // z plays no part.
    ComPtr<IGeoEnvelope> box = MakeEnvelope(k.xmin, k.ymin, 1000, k.xmax, k.ymax, 2000);
    visible = 7;
    // In ortho the return code repeats the answer, so a box that is merely out of view gives
    // S_FALSE.
    EXPECT_EQ(camera->IsEnvelopeVisible(box.get(), &visible), k.visible ? S_OK : S_FALSE);
    EXPECT_EQ(visible, k.visible ? VARIANT_TRUE : VARIANT_FALSE) << k.xmin << " " << k.ymin;
  }
}

// Perspective: the sphere around the box (half its diagonal) is tested.
TEST_F(VisibilityTest, PerspectiveEnvelopesUseTheirCircumscribedSphere) {
  LookNorth(camera.get(), 100, 800, 600, 90);
  // For the boxes beside the axis, the centre (60, 50, 0) lies (60 - 50) / sqrt(2) = 7.07 from the
  // edge of the cone. Half the diagonal is 10 * sqrt(3) = 17.3 for the large box, which reaches
  // in, and 1.73 for the small one, which does not.
  const struct {
    const char* name;
    double xmin, ymin, zmin, xmax, ymax, zmax;
    bool visible;
  } cases[] = {
      {"ahead", -10, 90, -10, 10, 110, 10, true},
      {"behind", -10, -110, -10, 10, -90, 10, false},
      {"around the eye", -1, -1, -1, 1, 1, 1, true},
      // Centre (60, 50, 0), 50.2 degrees off the axis: a box of half-size 10 reaches into
      // the 45 degree cone, one of half-size 1 does not.
      {"beside, large", 50, 40, -10, 70, 60, 10, true},
      {"beside, small", 59, 49, -1, 61, 51, 1, false},
  };
  for (const auto& k : cases) {
    VARIANT_BOOL visible = 7;
    ComPtr<IGeoEnvelope> box = MakeEnvelope(k.xmin, k.ymin, k.zmin, k.xmax, k.ymax, k.zmax);
    // Unlike ortho, perspective returns S_OK for a box out of view, and only the output value
    // tells the two apart.
    EXPECT_EQ(camera->IsEnvelopeVisible(box.get(), &visible), S_OK) << k.name;
    EXPECT_EQ(visible, k.visible ? VARIANT_TRUE : VARIANT_FALSE) << k.name;
  }
  // A box with plan coordinates only lies at height 0.
  VARIANT_BOOL visible = VARIANT_FALSE;
  EXPECT_EQ(camera->IsEnvelopeVisible(MakeRect(-10, 90, 10, 110).get(), &visible), S_OK);
  EXPECT_EQ(visible, VARIANT_TRUE);
}

// With observer and target equal there is no line of sight to build a cone on. The eye lies inside
// this box, yet the answer is S_FALSE, whereas a box around an eye that has a direction is
// visible.
TEST_F(VisibilityTest, EnvelopesAreNotVisibleFromAnEyeOnTheTarget) {
  ASSERT_EQ(camera->SetObserver(MakePoint(5, 5, 5).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(5, 5, 5).get()), S_OK);
  VARIANT_BOOL visible = VARIANT_TRUE;
  EXPECT_EQ(camera->IsEnvelopeVisible(MakeEnvelope(0, 0, 0, 10, 10, 10).get(), &visible), S_FALSE);
  EXPECT_EQ(visible, VARIANT_FALSE);
}

TEST_F(VisibilityTest, DistancesFromTheEye) {
  // The offset (0, -30, 40) has length exactly 50, which is why the distances below can be
  // compared without a tolerance.
  Aim(camera.get(), {0, -30, 40}, {0, 0, 0});
  double d = -1;
  // The second argument, 123.0, leaves the result at 50 here.
  ASSERT_EQ(camera->GetDistanceToPoint(MakePoint(0, 0, 0).get(), 123.0, &d), S_OK);
  EXPECT_EQ(d, 50);
  ASSERT_EQ(camera->GetDistanceToSphere(MakePoint(0, 0, 0).get(), 20, &d), S_OK);
  EXPECT_EQ(d, 30);
  ASSERT_EQ(camera->GetDistanceToSphere(MakePoint(0, 0, 0).get(), 60, &d), S_OK);  // eye inside
  EXPECT_EQ(d, 0);
  ASSERT_EQ(camera->GetDistanceToEnvelope(MakeEnvelope(-10, -10, -10, 10, 10, 10).get(), &d), S_OK);
  EXPECT_EQ(d, 50);
  // Envelope distances go to the centre of the box, not to its nearest face. This box starts at
  // the eye and rises to z = 140, so its centre is (0, -30, 90) and the distance is 50, not 0.
  ASSERT_EQ(camera->GetDistanceToEnvelope(MakeEnvelope(0, -30, 40, 0, -30, 140).get(), &d), S_OK);
  EXPECT_EQ(d, 50);
  ASSERT_EQ(camera->GetDistanceToEnvelope(MakeRect(-3, -3, 3, 3).get(), &d), S_OK);  // plan only
  EXPECT_EQ(d, 50);
}

}  // namespace
}  // namespace nav_test
