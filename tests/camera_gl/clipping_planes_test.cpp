// Near and far planes fitted to the scene: the depth range of an extent or a sphere along
// the line of sight, the ratio R and maximum near distance M from the registry, and the
// keep-near-plane flag with its latch.
#include "camera_gl_support.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace camera_gl_test {
namespace {

constexpr double R = 1024;

// The camera looks along +y from the origin, so a corner's depth is its y.
void LookAlongY(ICamera3* camera) { PlaceCamera(camera, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}); }

struct Planes {
  double nearPlane, farPlane;
};

Planes PlanesForDepths(ICamera3* camera, double dmin, double dmax) {
  Planes p{-1, -1};
  double fovy = 0, aspect = 0;
  EXPECT_EQ(camera->ComputeClippingPlanes(MakeEnvelope(-1, dmin, -1, 1, dmax, 1).get(),
                                          &p.nearPlane, &p.farPlane, &fovy, &aspect),
            S_OK);
  return p;
}

VARIANT_BOOL KeepNearPlane(ICamera3* camera) {
  VARIANT_BOOL keep = 7;
  EXPECT_EQ(camera->GetKeepNearPlane(&keep), S_OK);
  return keep;
}

struct ClippingCase {
  const char* name;
  double dmin, dmax;
  VARIANT_BOOL flagBefore;
  double nearPlane, farPlane;
  VARIANT_BOOL flagAfter;
};

// The case's name, in the test names and failure messages (not the bytes of the case).
void PrintTo(const ClippingCase& c, std::ostream* os) { *os << c.name; }

// R = 1024, M = 25 (the defaults).
const ClippingCase kClippingCases[] = {
    {"BehindTheObserver", -50, -10, VARIANT_FALSE, 1, R, VARIANT_FALSE},
    {"TouchingTheObserver", -50, 0, VARIANT_FALSE, 1, R, VARIANT_FALSE},
    {"ShallowRange", 10, 100, VARIANT_FALSE, 10 / 1.01, 100 * 1.01, VARIANT_FALSE},
    {"DeepAndNearPushesTheNearPlane", 2, 10000, VARIANT_FALSE, 10000 / R, 10100, VARIANT_FALSE},
    {"DeepFarAndTooDeepKeepsTheNearPlane", 30, 200000, VARIANT_FALSE, 30 / 1.01, 202000,
     VARIANT_TRUE},
    {"DeepFarWithinFourTimesTheRatio", 30, 100000, VARIANT_FALSE, 100000 / R, 101000,
     VARIANT_FALSE},
    {"InsideShallow", -10, 500, VARIANT_FALSE, 500 / R, 505, VARIANT_FALSE},
    {"InsideNearPlaneBelowOne", -10, 1020, VARIANT_FALSE, 1, 1020 * 1.01, VARIANT_FALSE},
    {"InsideDeep", -10, 5000, VARIANT_FALSE, 5000 / R, 5050, VARIANT_FALSE},
    {"FlagKeepsTheExactNearPlane", 2, 10000, VARIANT_TRUE, 2 / 1.01, 10100, VARIANT_TRUE},
    {"FlagInsideFarBeyondRatio", -10, 5000, VARIANT_TRUE, 1, 5050, VARIANT_TRUE},
    {"FlagInsideFarWithinRatio", -10, 500, VARIANT_TRUE, 500 / R, 505, VARIANT_TRUE},
};

class ClippingPlanesTable : public GlCameraTest,
                            public ::testing::WithParamInterface<ClippingCase> {};

TEST_P(ClippingPlanesTable, ComputedPlanes) {
  const ClippingCase& c = GetParam();
  LookAlongY(camera.get());
  ASSERT_EQ(camera->SetKeepNearPlane(c.flagBefore), S_OK);
  const Planes p = PlanesForDepths(camera.get(), c.dmin, c.dmax);
  EXPECT_DOUBLE_EQ(p.nearPlane, c.nearPlane);
  EXPECT_DOUBLE_EQ(p.farPlane, c.farPlane);
  EXPECT_EQ(KeepNearPlane(camera.get()), c.flagAfter);
}

// The same fit reaches OpenGL through SetupProjection (on a camera of its own, so the
// flag starts as in the case).
TEST_P(ClippingPlanesTable, ProjectionMatrix) {
  const ClippingCase& c = GetParam();
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  LookAlongY(camera.get());
  ASSERT_EQ(camera->SetKeepNearPlane(c.flagBefore), S_OK);
  ASSERT_EQ(camera->SetupProjection(MakeEnvelope(-1, c.dmin, -1, 1, c.dmax, 1).get(), nullptr),
            S_OK);
  const double fovy = std::atan(600.0 / 1000.0 * std::tan(55 * 0.008726647)) * 114.591559025;
  EXPECT_TRUE(
      MatricesNear(Perspective(fovy, 800.0 / 600.0, c.nearPlane, c.farPlane), ProjectionMatrix()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClippingPlanesTable, ::testing::ValuesIn(kClippingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A sphere about (0, d, 0) of radius r spans depths d - r to d + r.
TEST_F(GlCameraTest, SpherePlanesFollowTheSameRules) {
  struct SphereCase {
    double depth, radius, nearPlane, farPlane;
  };
  const SphereCase cases[] = {
      {55, 45, 10 / 1.01, 100 * 1.01},
      {5001, 4999, 10000 / R, 10100},
      {245, 255, 500 / R, 505},
      {300, 0, 1, R},  // radius 0: the default planes
  };
  LookAlongY(camera.get());
  for (const SphereCase& c : cases) {
    SCOPED_TRACE(c.depth);
    double n = -1, f = -1, fovy = -1, aspect = -1;
    ASSERT_EQ(camera->ComputeClippingPlanesForSphere(MakePoint(3, c.depth, -7).get(), c.radius,
                                                     &n, &f, &fovy, &aspect),
              S_OK);
    EXPECT_DOUBLE_EQ(n, c.nearPlane);
    EXPECT_DOUBLE_EQ(f, c.farPlane);
  }
}

// An empty extent gives near 1 and far R without looking at the view.
TEST_F(GlCameraTest, EmptyExtentGivesTheDefaultPlanes) {
  ComPtr<IGeoEnvelope> empty = MakeEnvelope(0, 0, 0, 0, 0, 0);
  ASSERT_EQ(empty->SetEmpty(), S_OK);
  double n = -1, f = -1, fovy = -1, aspect = -1;
  ASSERT_EQ(camera->ComputeClippingPlanes(empty.get(), &n, &f, &fovy, &aspect), S_OK);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(f, R);
}

TEST_F(GlCameraTest, LatchReportsTheFlagTheCameraSetOnce) {
  LookAlongY(camera.get());
  EXPECT_EQ(KeepNearPlane(camera.get()), VARIANT_FALSE);
  PlanesForDepths(camera.get(), 30, 200000);  // sets flag and latch
  EXPECT_EQ(KeepNearPlane(camera.get()), VARIANT_TRUE);  // the latch, now cleared
  EXPECT_EQ(KeepNearPlane(camera.get()), VARIANT_TRUE);  // the flag

  // Cleared by the host in between: the latch still tells, once.
  ASSERT_EQ(camera->SetKeepNearPlane(VARIANT_FALSE), S_OK);
  PlanesForDepths(camera.get(), 30, 200000);
  ASSERT_EQ(camera->SetKeepNearPlane(VARIANT_FALSE), S_OK);
  EXPECT_EQ(KeepNearPlane(camera.get()), VARIANT_TRUE);
  EXPECT_EQ(KeepNearPlane(camera.get()), VARIANT_FALSE);

  // Setting the flag clears the latch.
  PlanesForDepths(camera.get(), 30, 200000);
  ASSERT_EQ(camera->SetKeepNearPlane(VARIANT_TRUE), S_OK);
  ASSERT_EQ(camera->SetKeepNearPlane(VARIANT_FALSE), S_OK);
  EXPECT_EQ(KeepNearPlane(camera.get()), VARIANT_FALSE);
}

// Once set, the flag keeps the exact near plane for every later fit.
TEST_F(GlCameraTest, FlagSetByTheFitStaysForLaterFits) {
  LookAlongY(camera.get());
  PlanesForDepths(camera.get(), 30, 200000);
  const Planes p = PlanesForDepths(camera.get(), 2, 10000);
  EXPECT_DOUBLE_EQ(p.nearPlane, 2 / 1.01);
}

TEST_F(GlCameraTest, RatioAndMaximumNearDistanceComeFromTheRegistry) {
  WriteCameraSetting(kRatioSetting, 5000);
  WriteCameraSetting(kMaximumNearSetting, 100);
  ComPtr<ICamera3> configured = NewCamera();
  ASSERT_TRUE(configured);
  LookAlongY(configured.get());
  // 10000 is not deeper than 5000 * 2: the exact planes.
  Planes p = PlanesForDepths(configured.get(), 2, 10000);
  EXPECT_DOUBLE_EQ(p.nearPlane, 2 / 1.01);
  // Deeper than 4 R, but nearer than M = 100: the near plane is pushed out.
  p = PlanesForDepths(configured.get(), 30, 200000000);
  EXPECT_DOUBLE_EQ(p.nearPlane, 200000000 / 5000.0);
  EXPECT_EQ(KeepNearPlane(configured.get()), VARIANT_FALSE);
  p = PlanesForDepths(configured.get(), -5, -1);
  EXPECT_EQ(p.farPlane, 5000);
}

// A ratio below 2 from the registry is taken as 2: near stays finite, positive, below far.
TEST_F(GlCameraTest, RatioBelowTwoIsTakenAsTwo) {
  for (uint32_t ratio : {0u, 1u}) {
    SCOPED_TRACE(ratio);
    WriteCameraSetting(kRatioSetting, ratio);
    ComPtr<ICamera3> configured = NewCamera();
    ASSERT_TRUE(configured);
    LookAlongY(configured.get());
    const Planes behind = PlanesForDepths(configured.get(), -5, -1);
    EXPECT_EQ(behind.nearPlane, 1);
    EXPECT_EQ(behind.farPlane, 2);
    const double ranges[][2] = {{2, 10000}, {30, 200000}, {-10, 500}, {-10, 1.5}, {0.5, 0.7}};
    for (const auto& range : ranges) {
      const Planes p = PlanesForDepths(configured.get(), range[0], range[1]);
      EXPECT_TRUE(std::isfinite(p.nearPlane) && p.nearPlane > 0 && p.nearPlane < p.farPlane)
          << range[0] << ".." << range[1] << ": " << p.nearPlane << ", " << p.farPlane;
    }
  }
}

// Observer on the target: no line of sight, so the default planes (and no non-numbers).
TEST_F(GlCameraTest, ObserverOnTheTargetGivesTheDefaultPlanes) {
  PlaceCamera(camera.get(), {5, 5, 5}, {5, 5, 5}, {0, 0, 1});
  const Planes p = PlanesForDepths(camera.get(), -100, 100);
  EXPECT_EQ(p.nearPlane, 1);
  EXPECT_EQ(p.farPlane, R);
  double n = 0, f = 0, fovy = 0, aspect = 0;
  ASSERT_EQ(camera->ComputeClippingPlanesForSphere(MakePoint(0, 0, 0).get(), 10, &n, &f, &fovy,
                                                   &aspect),
            S_OK);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(f, R);
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  ASSERT_EQ(camera->SetupProjection(MakeEnvelope(0, 0, 0, 10, 10, 10).get(), nullptr), S_OK);
  EXPECT_TRUE(AllFinite(ProjectionMatrix())) << ToText(ProjectionMatrix());
}

TEST_F(GlCameraTest, UndefinedCameraGivesTheDefaultPlanes) {
  const Planes p = PlanesForDepths(camera.get(), 10, 100);
  EXPECT_EQ(p.nearPlane, 1);
  EXPECT_EQ(p.farPlane, R);
}

// fovy and aspect are the derived values: 800 x 600 at 55 degrees gives about 34.7.
TEST_F(GlCameraTest, FieldAngleAndAspectAreHandedOut) {
  struct ViewCase {
    LONG width, height;
    double viewFieldAngle, storedAngle, aspect;
  };
  const ViewCase cases[] = {
      {800, 600, 55, 55, 800.0 / 600.0},
      {800, 0, 55, 55, 800},  // height 0 is kept as 1
      {640, 480, 200, 180, 640.0 / 480.0},
      {640, 480, -3, 0, 640.0 / 480.0},
  };
  LookAlongY(camera.get());
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.viewFieldAngle);
    ASSERT_EQ(camera->SetViewport(0, 0, c.width, c.height), S_OK);
    ASSERT_EQ(camera->SetViewFieldAngle(c.viewFieldAngle), S_OK);
    double stored = -1;
    EXPECT_EQ(camera->GetViewFieldAngle(&stored), S_OK);
    EXPECT_EQ(stored, c.storedAngle);
    const double h = c.height == 0 ? 1 : c.height;
    const double expectedFovy =
        std::atan(h / std::sqrt(double(c.width) * c.width + h * h) *
                  std::tan(c.storedAngle * 0.008726647)) *
        114.591559025;
    double n = 0, f = 0, fovy = -1, aspect = -1;
    ASSERT_EQ(camera->ComputeClippingPlanes(MakeEnvelope(0, 1, 0, 1, 2, 1).get(), &n, &f, &fovy,
                                            &aspect),
              S_OK);
    EXPECT_DOUBLE_EQ(fovy, expectedFovy);
    EXPECT_DOUBLE_EQ(aspect, c.aspect);
  }
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  ASSERT_EQ(camera->SetViewFieldAngle(55), S_OK);
  double n = 0, f = 0, fovy = -1, aspect = -1;
  camera->ComputeClippingPlanes(MakeEnvelope(0, 1, 0, 1, 2, 1).get(), &n, &f, &fovy, &aspect);
  EXPECT_NEAR(fovy, 34.7, 0.05);
}

TEST_F(GlCameraTest, NullArgumentsAreRefused) {
  double n = 0, f = 0, fovy = 0, aspect = 0;
  ComPtr<IGeoEnvelope> box = MakeEnvelope(0, 1, 0, 1, 2, 1);
  ComPtr<IGeoPoint> centre = MakePoint(0, 5, 0);
  EXPECT_EQ(camera->ComputeClippingPlanes(nullptr, &n, &f, &fovy, &aspect), E_POINTER);
  EXPECT_EQ(camera->ComputeClippingPlanes(box.get(), nullptr, &f, &fovy, &aspect), E_POINTER);
  EXPECT_EQ(camera->ComputeClippingPlanes(box.get(), &n, nullptr, &fovy, &aspect), E_POINTER);
  EXPECT_EQ(camera->ComputeClippingPlanes(box.get(), &n, &f, nullptr, &aspect), E_POINTER);
  EXPECT_EQ(camera->ComputeClippingPlanes(box.get(), &n, &f, &fovy, nullptr), E_POINTER);
  EXPECT_EQ(camera->ComputeClippingPlanesForSphere(nullptr, 1, &n, &f, &fovy, &aspect),
            E_POINTER);
  EXPECT_EQ(camera->ComputeClippingPlanesForSphere(centre.get(), 1, nullptr, &f, &fovy, &aspect),
            E_POINTER);
  EXPECT_EQ(camera->ComputeClippingPlanesForSphere(centre.get(), 1, &n, &f, &fovy, nullptr),
            E_POINTER);
  EXPECT_EQ(camera->GetKeepNearPlane(nullptr), E_POINTER);
}

}  // namespace
}  // namespace camera_gl_test
