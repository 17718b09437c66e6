// Interpolate of the camera keyframe: the checks before anything is written, which
// segments are linear, the angle rules and the vertical exaggeration.
#include "bookmarks_support.h"

#include "stratix/interfaces/classes.h"

#include <cmath>
#include <numbers>
#include <ostream>

namespace bookmark_test {
namespace {

// Two keyframes at times 0 and 1 and a defined camera to write to.
class CameraInterpolate : public BookmarkTest {
 protected:
  // The base fixture is set up first. The observer at (0, -100, 100) looks at the origin; the
  // tests below rely on the view angle this leaves in the camera, 55, to tell that a refused call
  // wrote nothing.
  void SetUp() override {
    BookmarkTest::SetUp();
    camera = PerspectiveCamera({0, -100, 100}, {0, 0, 0});
    ASSERT_TRUE(camera);
  }
  // Calls from's Interpolate with the fixture's camera as the object. Leaving out before and after
  // passes null for both, which means a segment without neighbours, so polar values run linearly.
  HRESULT Run(IKeyframe* from, LONG property, double time, IKeyframe* next,
              IKeyframe* before = nullptr, IKeyframe* after = nullptr) {
    return from->Interpolate(nullptr, ObjectArg(camera.get()).get(), property, time, next, before,
                             after);
  }
  ComPtr<ICamera3> camera;
};

TEST_F(CameraInterpolate, ChecksComeBeforeAnyWrite) {
  // The span runs from time 1 to time 2 and the view angle from 30 to 60, so a write at 1.5 would
  // give 45. The camera starts at 55, which makes a stray write visible.
  ComPtr<IKeyframe> a = PerspectiveKeyframe({{0, 0, 0}, 10, 20, 0, 50, 30}, 1);
  ComPtr<IKeyframe> b = PerspectiveKeyframe({{0, 0, 0}, 20, 20, 0, 50, 60}, 2);
  ComPtr<ICamera3> undefined = NewCamera();
  VARIANT number;
  VariantInit(&number);
  // Only the type matters here: a variant that holds a number is refused before its value could
  // mean anything.
  number.vt = VT_R8;
  const Variant camObject = ObjectArg(camera.get());

  // Valid property indices run from 0 to 7; -1 and 8 lie just outside at either end.
  EXPECT_EQ(Run(a.get(), -1, 1.5, b.get()), E_INVALIDARG);
  EXPECT_EQ(Run(a.get(), 8, 1.5, b.get()), E_INVALIDARG);
  EXPECT_EQ(a->Interpolate(nullptr, number, 6, 1.5, b.get(), nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(Run(a.get(), 6, 0.5, b.get()), S_FALSE);  // before this keyframe
  EXPECT_EQ(Run(a.get(), 6, 2.5, b.get()), S_FALSE);  // after next
  EXPECT_EQ(a->Interpolate(nullptr, ObjectArg(MakePoint({0, 0, 0}).get()).get(), 6, 1.5, b.get(),
                           nullptr, nullptr),
            E_INVALIDARG);
  // A camera with no view yet is still a camera, so the answer is S_FALSE and not the E_INVALIDARG
  // that the point above gets.
  EXPECT_EQ(a->Interpolate(nullptr, ObjectArg(undefined.get()).get(), 6, 1.5, b.get(), nullptr,
                           nullptr),
            S_FALSE);
  // For the view angle a next keyframe is required; the projection type, tested below, does
  // without one.
  EXPECT_EQ(Run(a.get(), 6, 1.5, nullptr), E_INVALIDARG);
  EXPECT_EQ(ViewAngle(camera.get()), 55);

  // Inactive on either side: S_OK and nothing written.
  a->SetPropertyActive(6, VARIANT_FALSE);
  EXPECT_EQ(Run(a.get(), 6, 1.5, b.get()), S_OK);
  a->SetPropertyActive(6, VARIANT_TRUE);
  b->SetPropertyActive(6, VARIANT_FALSE);
  EXPECT_EQ(Run(a.get(), 6, 1.5, b.get()), S_OK);
  EXPECT_EQ(ViewAngle(camera.get()), 55);
  b->SetPropertyActive(6, VARIANT_TRUE);

  // Next, before and after must be camera keyframes.
  ComPtr<IKeyframe> layer = ObCreate<IKeyframe>(CLSID_LayerKeyframe);
  // The layer keyframe checks run where that class can be created and are passed over otherwise.
  // It offers IKeyframe like a camera keyframe, so the refusal must rest on its kind and not on a
  // missing interface.
  if (layer) {
    EXPECT_EQ(Run(a.get(), 6, 1.5, layer.get()), E_INVALIDARG);
    EXPECT_EQ(Run(a.get(), 6, 1.5, b.get(), layer.get(), nullptr), E_INVALIDARG);
    EXPECT_EQ(Run(a.get(), 6, 1.5, b.get(), nullptr, layer.get()), E_INVALIDARG);
  }
  // None of the calls above, refused or inactive, may have moved the view angle from its starting
  // value.
  EXPECT_EQ(ViewAngle(camera.get()), 55);
  (void)camObject;
}

TEST_F(CameraInterpolate, ProjectionTypeIsWrittenWithoutNext) {
  ComPtr<IKeyframe> ortho = OrthoKeyframe({0, 0, 0, 1, 1, 1}, 0);
  // Time 5 is well past this keyframe's time 0, yet with no next keyframe there is no upper bound
  // to check. The camera starts in perspective, so the orthographic type read back must come from
  // this call.
  ASSERT_EQ(Run(ortho.get(), 0, 5, nullptr), S_OK);
  EXPECT_EQ(ProjectionType(camera.get()), CameraProjectionOrtho);
}

// Azimuth from 350 to 10 the short way; the roll has no wrap and goes the long way.
struct AngleCase {
  // Index 2 is the azimuth and 4 the roll, the two values the test reads back.
  LONG property;
  double time;
  // Degrees. The test goes through AngleDifference, so -5 can be given for an azimuth of 355.
  double expected;
};

// A label of the case, in the test names and failure messages (not the bytes of the case).
void PrintTo(const AngleCase& c, std::ostream* os) {
  *os << (c.property == 2 ? "azimuth" : "roll") << " at " << c.time;
}

class AngleInterpolation : public CameraInterpolate,
                           public ::testing::WithParamInterface<AngleCase> {};

TEST_P(AngleInterpolation, AzimuthWrapsRollDoesNot) {
  const AngleCase c = GetParam();
  // Azimuth and roll get the same pair, 350 and 10, so a different outcome can come only from the
  // rule for each property and not from the numbers.
  ComPtr<IKeyframe> a = PerspectiveKeyframe({{0, 0, 0}, 350, 30, 350, 100, 55}, 0);
  ComPtr<IKeyframe> b = PerspectiveKeyframe({{0, 0, 0}, 10, 30, 10, 100, 55}, 1);
  ASSERT_EQ(Run(a.get(), c.property, c.time, b.get()), S_OK);
  // The camera's up direction is recomputed after the write and before the angles are read back.
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
  const double got = c.property == 2 ? Azimuth(camera.get()) : Roll(camera.get());
  EXPECT_NEAR(AngleDifference(got, c.expected), 0, 1e-9) << got;
}

// The azimuth covers 20 degrees through north: at 0.25 it is 350 + 5 = 355, that is -5. The roll
// runs down 340 degrees: 350 - 0.25 * 340 = 265, then 180 at the middle and 350 - 255 = 95 at
// 0.75.
INSTANTIATE_TEST_SUITE_P(Angles, AngleInterpolation,
                         ::testing::Values(AngleCase{2, 0.25, -5}, AngleCase{2, 0.5, 0},
                                           AngleCase{2, 0.75, 5}, AngleCase{4, 0.25, 265},
                                           AngleCase{4, 0.5, 180}, AngleCase{4, 0.75, 95}));

TEST_F(CameraInterpolate, ViewAngleAndOrthoExtentAreLinearEvenWithNeighbours) {
  ComPtr<IKeyframe> before = PerspectiveKeyframe({{-50, 0, 0}, 0, 0, 0, 1, 10}, -1);
  ComPtr<IKeyframe> a = PerspectiveKeyframe({{0, 0, 0}, 0, 0, 0, 1, 20}, 0);
  ComPtr<IKeyframe> b = PerspectiveKeyframe({{10, 0, 0}, 0, 0, 0, 1, 60}, 1);
  ComPtr<IKeyframe> after = PerspectiveKeyframe({{90, 0, 0}, 0, 0, 0, 1, 5}, 2);
  // 20 + 0.5 * (60 - 20) = 40, and 30 at a quarter. The neighbours' 10 and 5 would bend the curve
  // if they were taken into account.
  ASSERT_EQ(Run(a.get(), 6, 0.5, b.get(), before.get(), after.get()), S_OK);
  EXPECT_NEAR(ViewAngle(camera.get()), 40, 1e-12);
  ASSERT_EQ(Run(a.get(), 6, 0.25, b.get(), before.get(), after.get()), S_OK);
  EXPECT_NEAR(ViewAngle(camera.get()), 30, 1e-12);

  // Ortho extents: square boxes, so the camera shows them as given.
  ComPtr<ICamera3> ortho = OrthoCamera({0, 0, 0, 10, 10, 2});
  ComPtr<IKeyframe> o0 = OrthoKeyframe({0, 0, 0, 10, 10, 2}, 0);
  ComPtr<IKeyframe> o1 = OrthoKeyframe({20, 20, 4, 60, 60, 6}, 1);
  ComPtr<IKeyframe> oBefore = OrthoKeyframe({-100, -100, 0, 0, 0, 0}, -1);
  ComPtr<IKeyframe> oAfter = OrthoKeyframe({500, 500, 0, 900, 900, 0}, 2);
  // A quarter of the way: xmin 0 + 0.25 * 20 = 5, zmin 0.25 * 4 = 1, xmax 10 + 0.25 * 50 = 22.5,
  // zmax 2 + 0.25 * 4 = 3. The neighbours' far larger boxes must leave no trace.
  ASSERT_EQ(o0->Interpolate(nullptr, ObjectArg(ortho.get()).get(), 7, 0.25, o1.get(),
                            oBefore.get(), oAfter.get()),
            S_OK);
  ExpectNear({5, 5, 1, 22.5, 22.5, 3}, OrthoExtent(ortho.get()), 1e-9);
}

TEST_F(CameraInterpolate, NextsTimeWritesNextsValueAndSelfWritesOwn) {
  ComPtr<IKeyframe> a = PerspectiveKeyframe({{1, 2, 3}, 350, 20, 5, 80, 30}, 0);
  ComPtr<IKeyframe> b = PerspectiveKeyframe({{7, 8, 9}, 10, 40, 15, 120, 60}, 1);
  ComPtr<IKeyframe> before = PerspectiveKeyframe({{-9, -9, -9}, 100, 0, 0, 10, 10}, -1);
  ComPtr<IKeyframe> after = PerspectiveKeyframe({{50, 50, 50}, 200, 60, 90, 300, 90}, 2);
  // Each call writes one property, so a whole view takes six calls. Time 1 equals next's time,
  // which is still inside the span; the neighbours hold very different values, so any share of
  // theirs would show.
  for (LONG p = 1; p <= 6; ++p) ASSERT_EQ(Run(a.get(), p, 1, b.get(), before.get(), after.get()), S_OK);
  camera->UpdateUpDirection();
  ExpectNear({7, 8, 9}, Target(camera.get()), 1e-9);
  EXPECT_NEAR(AngleDifference(Azimuth(camera.get()), 10), 0, 1e-9);
  EXPECT_NEAR(Inclination(camera.get()), 40, 1e-9);
  EXPECT_NEAR(Roll(camera.get()), 15, 1e-12);
  EXPECT_NEAR(Distance(camera.get()), 120, 1e-9);
  EXPECT_NEAR(ViewAngle(camera.get()), 60, 1e-12);

  // next = this keyframe: its own values, with or without neighbours (at its own time;
  // any later time lies after next).
  EXPECT_EQ(Run(a.get(), 2, 0.7, a.get()), S_FALSE);
  // Both ends of the segment are now the same keyframe at time 0, so its length is zero and no
  // fraction of it can be formed. The keyframe's own values are expected all the same.
  for (LONG p = 1; p <= 6; ++p)
    ASSERT_EQ(Run(a.get(), p, 0, a.get(), before.get(), after.get()), S_OK);
  camera->UpdateUpDirection();
  ExpectNear({1, 2, 3}, Target(camera.get()), 1e-9);
  EXPECT_NEAR(AngleDifference(Azimuth(camera.get()), 350), 0, 1e-9);
  EXPECT_NEAR(Inclination(camera.get()), 20, 1e-9);
  EXPECT_NEAR(Roll(camera.get()), 5, 1e-12);
  EXPECT_NEAR(Distance(camera.get()), 80, 1e-9);
  EXPECT_NEAR(ViewAngle(camera.get()), 30, 1e-12);
}

TEST_F(CameraInterpolate, ExaggerationIsPutBackOnTargetAndInclination) {
  // The last argument is the vertical exaggeration, 3. The keyframes hold heights and inclinations
  // without it, so Interpolate has to apply it when it writes to the camera.
  ComPtr<ICamera3> exaggerated = PerspectiveCamera({0, -100, 100}, {0, 0, 0}, 0, 55, 3);
  ComPtr<IKeyframe> a = PerspectiveKeyframe({{0, 0, 10}, 0, 10, 0, 100, 55}, 0);
  ComPtr<IKeyframe> b = PerspectiveKeyframe({{0, 0, 20}, 0, 30, 0, 100, 55}, 1);
  const Variant object = ObjectArg(exaggerated.get());
  ASSERT_EQ(a->Interpolate(nullptr, object.get(), 1, 0.5, b.get(), nullptr, nullptr), S_OK);
  // Halfway between 10 and 20 the keyframe height is 15; times 3 gives 45.
  EXPECT_NEAR(Target(exaggerated.get()).Z, 45, 1e-12);
  ASSERT_EQ(a->Interpolate(nullptr, object.get(), 3, 0.5, b.get(), nullptr, nullptr), S_OK);
  exaggerated->UpdateUpDirection();
  // The mean inclination is 20 degrees. Only the vertical part of the direction is stretched, so
  // the angle is not simply tripled: atan2(3 sin 20, cos 20) is about 47.5 degrees.
  const double radians = 20 * std::numbers::pi / 180;
  const double expected =
      std::atan2(std::sin(radians) * 3, std::cos(radians)) * 180 / std::numbers::pi;
  EXPECT_NEAR(Inclination(exaggerated.get()), expected, 1e-9);
}

// With neighbours the polar values follow the eased curve
// a0 + (a1 - a0) (0.9 s u^2 + 2.1 s^2 u + s^3), u = 1 - s; without them they are linear.
double Eased(double a0, double a1, double s) {
  const double u = 1 - s;
  // The weights add up to 0 at s = 0 and to 1 at s = 1, so the curve meets both end values. At s =
  // 0.25 the factor is 0.240625: from 100 to 200 that gives 124.0625, where the linear value is
  // 125.
  return a0 + (a1 - a0) * (0.9 * s * u * u + 2.1 * s * s * u + s * s * s);
}

TEST_F(CameraInterpolate, PolarValuesAreEasedOnlyWithNeighbours) {
  ComPtr<IKeyframe> a = PerspectiveKeyframe({{0, 0, 0}, 0, 0, 0, 100, 55}, 0);
  ComPtr<IKeyframe> b = PerspectiveKeyframe({{0, 0, 0}, 0, 0, 0, 200, 55}, 1);
  ComPtr<IKeyframe> before = PerspectiveKeyframe({{0, 0, 0}, 0, 0, 0, 50, 55}, -1);
  struct Case {
    IKeyframe* before;
    IKeyframe* after;
    double expected;
  };
  const double s = 0.25;
  // One real neighbour on either side is enough for easing. The last case passes the earlier
  // keyframe as after: its time -1 and distance 50 do not enter the expected value, only its
  // presence does.
  const Case cases[] = {{nullptr, nullptr, 100 + 100 * s},     // both ends: linear
                        {a.get(), b.get(), 100 + 100 * s},     // named as themselves: linear
                        {before.get(), nullptr, Eased(100, 200, s)},
                        {nullptr, before.get(), Eased(100, 200, s)}};
  for (const Case& c : cases) {
    // Property 5 is the distance. The same camera serves all cases, as each call overwrites the
    // distance of the one before.
    ASSERT_EQ(Run(a.get(), 5, s, b.get(), c.before, c.after), S_OK);
    EXPECT_NEAR(Distance(camera.get()), c.expected, 1e-9);
  }
}

}  // namespace
}  // namespace bookmark_test
