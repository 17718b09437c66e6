// The interpolation helpers: edge cases as tables, the shape of the Bezier curve, and the
// point-object helpers.
#include "animation/keyframes/interpolation.h"

#include "keyframes_support.h"
#include "obcore/obcore.h"

#include <cmath>

namespace keyframe_test {
namespace {

using stratix::BezierEase;
using stratix::BezierPoint;
using stratix::EaseAngle;
using stratix::InterpolateAngle;
using stratix::InterpolateLinear;
using stratix::InterpolationFraction;

constexpr double kTight = 1e-12;

void ExpectPoint(const WKSPointZ& expected, const WKSPointZ& actual, double tolerance = 1e-9) {
  EXPECT_NEAR(expected.X, actual.X, tolerance);
  EXPECT_NEAR(expected.Y, actual.Y, tolerance);
  EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

struct AngleCase {
  double a0, a1, t;
  double expected;
};

TEST(InterpolateAngle, TakesTheShortWayOnlyBeyond180AndDoesNotNormalise) {
  const AngleCase cases[] = {
      {350, 10, 0.5, 0},      // across the wrap: 350 -> 370 seen as -10 -> 10
      {10, 350, 0.25, 5},     // the larger angle is reduced: 10 -> -10
      {0, 180, 0.5, 90},      // exactly 180 apart: no wrap
      {0, 181, 0.5, -89.5},   // 181 becomes -179; the result stays negative
      {350, 10, 0.25, -5},    // results are not brought back into 0..360
      {20, 40, 0.5, 30},      // near angles: plain linear
      {-170, 170, 0.5, -180}, // 170 is the larger one and becomes -190
  };
  for (const AngleCase& c : cases)
    EXPECT_NEAR(InterpolateAngle(c.a0, c.a1, 0, 1, c.t), c.expected, kTight)
        << c.a0 << " -> " << c.a1 << " at " << c.t;
}

TEST(BezierEase, FollowsTheEasedCubic) {
  const double s[] = {0, 0.25, 0.5, 0.75, 1};
  const double expected[] = {0, 0.240625, 0.5, 0.759375, 1};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(BezierEase(0, 1, 0, 1, s[i]), expected[i], kTight);
  // The same curve scaled to other values and times.
  EXPECT_NEAR(BezierEase(10, 30, 2, 6, 3), 10 + 20 * 0.240625, kTight);
}

TEST(BezierEase, LeavesAndReachesAtNineTenthsOfTheLinearRate) {
  const double h = 1e-6;
  EXPECT_NEAR(BezierEase(0, 1, 0, 1, h) / h, 0.9, 1e-5);
  EXPECT_NEAR((1 - BezierEase(0, 1, 0, 1, 1 - h)) / h, 0.9, 1e-5);
  EXPECT_NEAR((BezierEase(0, 1, 0, 1, 0.5 + h) - BezierEase(0, 1, 0, 1, 0.5 - h)) / (2 * h), 1.05,
              1e-5);
}

TEST(EaseAngle, WrapsThenEases) {
  EXPECT_NEAR(EaseAngle(350, 10, 0, 1, 0.5), 0, kTight);
  EXPECT_NEAR(EaseAngle(350, 10, 0, 1, 0.25), -10 + 20 * 0.240625, kTight);
}

// Every helper gives its start value when the two time stamps (nearly) coincide.
TEST(InterpolationHelpers, DegenerateTimeSpanGivesTheStartValue) {
  const double spans[] = {0.0, 5e-8, -5e-8};
  const WKSPointZ p0{1, 2, 3}, p1{10, 20, 30}, prev{-5, 0, 0}, next{40, 0, 0};
  for (double span : spans) {
    const double t0 = 7.0, t1 = 7.0 + span, t = t1;
    EXPECT_EQ(InterpolationFraction(t0, t1, t), 0.0);
    EXPECT_EQ(InterpolateLinear(3.0, 9.0, t0, t1, t), 3.0);
    // Angles: the start value after the wrap rule (350 is taken as -10 against 10).
    EXPECT_EQ(InterpolateAngle(350, 10, t0, t1, t), -10.0);
    EXPECT_EQ(InterpolateAngle(10, 350, t0, t1, t), 10.0);
    EXPECT_EQ(BezierEase(3.0, 9.0, t0, t1, t), 3.0);
    EXPECT_EQ(EaseAngle(10, 350, t0, t1, t), 10.0);
    EXPECT_EQ(InterpolateLinear(p0, p1, t0, t1, t), p0);
    EXPECT_EQ(BezierPoint(prev, p0, p1, next, false, false, t0, t1, t), p0);
  }
  // Just above the threshold the fraction is computed.
  EXPECT_NEAR(InterpolationFraction(0, 2e-7, 1e-7), 0.5, 1e-9);
}

TEST(BezierPoint, WithBothFlagsRunsStraightWithTheEasedTiming) {
  const WKSPointZ p0{0, 0, 0}, p1{10, 0, 0}, far{99, 99, 99};
  ExpectPoint({5, 0, 0}, BezierPoint(far, p0, p1, far, true, true, 0, 1, 0.5));
  ExpectPoint({2.40625, 0, 0}, BezierPoint(far, p0, p1, far, true, true, 0, 1, 0.25));
  ExpectPoint(p0, BezierPoint(far, p0, p1, far, true, true, 0, 1, 0));
  ExpectPoint(p1, BezierPoint(far, p0, p1, far, true, true, 0, 1, 1));
}

// prev equal to p1 gives no direction to project on: the straight handle is used, which is
// what noPrevious gives; the same for next equal to p0.
TEST(BezierPoint, NeighbourOnTheFarEndUsesTheStraightHandle) {
  const WKSPointZ p0{0, 0, 0}, p1{10, 4, -2}, next{20, 30, 5}, prev{-7, 3, 1};
  for (double t : {0.2, 0.5, 0.9}) {
    ExpectPoint(BezierPoint(prev, p0, p1, next, true, false, 0, 1, t),
                BezierPoint(p1, p0, p1, next, false, false, 0, 1, t));
    ExpectPoint(BezierPoint(prev, p0, p1, next, false, true, 0, 1, t),
                BezierPoint(prev, p0, p1, p0, false, false, 0, 1, t));
  }
}

// With neighbours the curve leaves p0 along prev -> p1 and arrives at p1 along p0 -> next.
TEST(BezierPoint, TangentsFollowTheNeighbours) {
  const WKSPointZ prev{-10, -10, 0}, p0{0, 0, 0}, p1{10, 0, 0}, next{10, 10, 4};
  const double h = 1e-6;
  const WKSPointZ leave = BezierPoint(prev, p0, p1, next, false, false, 0, 1, h) - p0;
  const WKSPointZ arrive = p1 - BezierPoint(prev, p0, p1, next, false, false, 0, 1, 1 - h);
  const WKSPointZ wantLeave = p1 - prev, wantArrive = next - p0;
  // Sine of the angle between the curve's direction and the wanted one.
  EXPECT_NEAR((leave % wantLeave).Norm() / (leave.Norm() * wantLeave.Norm()), 0, 1e-4);
  EXPECT_NEAR((arrive % wantArrive).Norm() / (arrive.Norm() * wantArrive.Norm()), 0, 1e-4);
  EXPECT_GT(Dot(leave, wantLeave), 0);
  EXPECT_GT(Dot(arrive, wantArrive), 0);
  // Handle length: 0.3 times the segment projected on the direction; the curve's speed at
  // s = 0 is three times the handle.
  const double handle = 0.3 * Dot(wantLeave, p1 - p0) / wantLeave.Norm();
  EXPECT_NEAR(leave.Norm() / h, 3 * handle, 1e-4);
}

TEST(BezierPoint, NonZeroTimeOrigin) {
  const WKSPointZ p0{0, 0, 0}, p1{10, 0, 0};
  ExpectPoint({2.40625, 0, 0}, BezierPoint(p0, p0, p1, p1, true, true, 4, 8, 5));
}

// ---- On point objects ----------------------------------------------------------------

class PointHelpers : public KeyframeTest {};

using TwoPointHelper = HRESULT (*)(IGeoPoint*, IGeoPoint*, double, double, double,
                                   ComPtr<IGeoPoint>&);
using FourPointHelper = HRESULT (*)(IGeoPoint*, IGeoPoint*, IGeoPoint*, IGeoPoint*, bool, bool,
                                    double, double, double, ComPtr<IGeoPoint>&);

TEST_F(PointHelpers, LinearHelpersInterpolateEachComponent) {
  ComPtr<IGeoPoint> a = MakePoint(350, 0, 10), b = MakePoint(10, 100, 20);
  ComPtr<IGeoPoint> out;
  ASSERT_EQ(stratix::InterpolatePointLinear(a.get(), b.get(), 0, 4, 1, out), S_OK);
  ExpectPoint({350 - 340 * 0.25, 25, 12.5}, Coords(out.get()));
  // Rotation: each angle wraps on its own (x across 360, y plainly, z plainly).
  ASSERT_EQ(stratix::InterpolateRotationLinear(a.get(), b.get(), 0, 4, 1, out), S_OK);
  ExpectPoint({-5, 25, 12.5}, Coords(out.get()));
}

TEST_F(PointHelpers, NewPointsAreNotZAwareAndNotTheInputs) {
  ComPtr<IGeoPoint> a = MakePoint(0, 0, 0), b = MakePoint(1, 1, 1);
  ComPtr<IGeoPoint> out;
  ASSERT_EQ(stratix::InterpolatePointLinear(a.get(), b.get(), 0, 1, 0, out), S_OK);
  EXPECT_FALSE(com_same_object(out.get(), a.get()));
  ComPtr<IGeoZAware> aware = out.query<IGeoZAware>();
  ASSERT_TRUE(aware);
  VARIANT_BOOL zAware = VARIANT_TRUE;
  EXPECT_EQ(aware->GetZAware(&zAware), S_OK);
  EXPECT_EQ(zAware, VARIANT_FALSE);
}

TEST_F(PointHelpers, SplineHelpersReproduceTheEndPoints) {
  ComPtr<IGeoPoint> prev = MakePoint(-3, 8, 1), p0 = MakePoint(1, 2, 3),
                    p1 = MakePoint(350, -40, 7), next = MakePoint(20, 20, 20);
  const FourPointHelper helpers[] = {&stratix::InterpolatePointSpline,
                                     &stratix::InterpolateRotationSpline};
  for (FourPointHelper helper : helpers)
    for (bool noPrevious : {false, true})
      for (bool noNext : {false, true}) {
        ComPtr<IGeoPoint> out;
        ASSERT_EQ(helper(prev.get(), p0.get(), p1.get(), next.get(), noPrevious, noNext, 2, 6, 2, out),
                  S_OK);
        ExpectPoint({1, 2, 3}, Coords(out.get()));
        ASSERT_EQ(helper(prev.get(), p0.get(), p1.get(), next.get(), noPrevious, noNext, 2, 6, 6, out),
                  S_OK);
        // The rotation spline takes the short way: 350 is reached as -10.
        const bool rotation = helper == &stratix::InterpolateRotationSpline;
        ExpectPoint({rotation ? -10.0 : 350.0, -40, 7}, Coords(out.get()));
      }
}

TEST_F(PointHelpers, PointSplineIsBezierPointOfTheFourPoints) {
  const WKSPointZ vPrev{-5, 1, 0}, v0{0, 0, 0}, v1{10, 2, 1}, vNext{12, 9, 3};
  ComPtr<IGeoPoint> prev = MakePoint(vPrev.X, vPrev.Y, vPrev.Z), p0 = MakePoint(0, 0, 0),
                    p1 = MakePoint(10, 2, 1), next = MakePoint(vNext.X, vNext.Y, vNext.Z);
  ComPtr<IGeoPoint> out;
  ASSERT_EQ(stratix::InterpolatePointSpline(prev.get(), p0.get(), p1.get(), next.get(), false, true,
                                            0, 1, 0.3, out),
            S_OK);
  ExpectPoint(BezierPoint(vPrev, v0, v1, vNext, false, true, 0, 1, 0.3), Coords(out.get()));
}

TEST_F(PointHelpers, RotationSplineIgnoresItsNeighbours) {
  ComPtr<IGeoPoint> p0 = MakePoint(350, 10, 0), p1 = MakePoint(10, 50, 90);
  ComPtr<IGeoPoint> reference;
  ASSERT_EQ(stratix::InterpolateRotationSpline(p0.get(), p0.get(), p1.get(), p1.get(), true, true, 0,
                                               1, 0.25, reference),
            S_OK);
  ExpectPoint({-10 + 20 * 0.240625, 10 + 40 * 0.240625, 90 * 0.240625}, Coords(reference.get()));
  ComPtr<IGeoPoint> oddPrev = MakePoint(-1000, 5, 77), oddNext = MakePoint(3, 3000, -9);
  for (bool flags : {false, true}) {
    ComPtr<IGeoPoint> out;
    ASSERT_EQ(stratix::InterpolateRotationSpline(oddPrev.get(), p0.get(), p1.get(), oddNext.get(),
                                                 flags, !flags, 0, 1, 0.25, out),
              S_OK);
    ExpectPoint(Coords(reference.get()), Coords(out.get()), kTight);
  }
}

TEST_F(PointHelpers, NullPointsAreInvalidAndGiveNoPoint) {
  ComPtr<IGeoPoint> p = MakePoint(1, 2, 3);
  const TwoPointHelper two[] = {&stratix::InterpolatePointLinear,
                                &stratix::InterpolateRotationLinear};
  for (TwoPointHelper helper : two) {
    ComPtr<IGeoPoint> out = MakePoint(0, 0, 0);  // a stale value must not survive
    EXPECT_EQ(helper(nullptr, p.get(), 0, 1, 0.5, out), E_INVALIDARG);
    EXPECT_FALSE(out);
    out = MakePoint(0, 0, 0);
    EXPECT_EQ(helper(p.get(), nullptr, 0, 1, 0.5, out), E_INVALIDARG);
    EXPECT_FALSE(out);
  }
  const FourPointHelper four[] = {&stratix::InterpolatePointSpline,
                                  &stratix::InterpolateRotationSpline};
  for (FourPointHelper helper : four)
    for (int missing = 0; missing < 4; ++missing) {
      IGeoPoint* args[4] = {p.get(), p.get(), p.get(), p.get()};
      args[missing] = nullptr;
      ComPtr<IGeoPoint> out = MakePoint(0, 0, 0);
      EXPECT_EQ(helper(args[0], args[1], args[2], args[3], false, false, 0, 1, 0.5, out),
                E_INVALIDARG)
          << "missing argument " << missing;
      EXPECT_FALSE(out);
    }
}

}  // namespace
}  // namespace keyframe_test
