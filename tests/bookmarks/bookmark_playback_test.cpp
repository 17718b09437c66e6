// End to end: a host plays its viewer's camera from one captured bookmark to the next
// through the keyframe interfaces, one property at a time and then RefreshObject, and the
// camera passes through the numbers of the easing formula, computed here on their own.
#include "bookmarks_support.h"

#include "vistaro/model.h"

#include <cmath>
#include <numbers>

namespace bookmark_test {
namespace {

constexpr double kVe = 2;  // the viewer camera's vertical exaggeration

struct Polar {
  WKSPointZ target;
  double azimuth, inclination, roll, distance, viewAngle;
};

WKSPointZ ObserverOf(const Polar& v) {
  const double a = v.azimuth * std::numbers::pi / 180, i = v.inclination * std::numbers::pi / 180;
  return {v.target.X + v.distance * std::sin(a) * std::cos(i),
          v.target.Y + v.distance * std::cos(a) * std::cos(i),
          v.target.Z + v.distance * std::sin(i)};
}

// ---- The formulas, written out independently of the library ---------------------------
double EaseFactor(double s) {
  const double u = 1 - s;
  return 0.9 * s * u * u + 2.1 * s * s * u + s * s * s;
}
double Ease(double a0, double a1, double s) { return a0 + (a1 - a0) * EaseFactor(s); }
// 0.3 times `along` projected on `direction`.
WKSPointZ Handle(WKSPointZ direction, WKSPointZ along) {
  return (0.3 * Dot(direction, along) / Dot(direction, direction)) * direction;
}
WKSPointZ Bezier(WKSPointZ prev, WKSPointZ p0, WKSPointZ p1, WKSPointZ next, double s) {
  const WKSPointZ c1 = p0 + Handle(p1 - prev, p1 - p0);
  const WKSPointZ c2 = p1 + Handle(p0 - next, p0 - p1);
  const double u = 1 - s;
  auto axis = [&](double WKSPointZ::*m) {
    return u * u * u * (p0.*m) + 3 * u * u * s * (c1.*m) + 3 * u * s * s * (c2.*m) +
           s * s * s * (p1.*m);
  };
  return {axis(&WKSPointZ::X), axis(&WKSPointZ::Y), axis(&WKSPointZ::Z)};
}
double WithVe(double storedDegrees, double ve) {
  const double r = storedDegrees * std::numbers::pi / 180;
  return std::atan2(std::sin(r) * ve, std::cos(r)) * 180 / std::numbers::pi;
}

// The four views a host captured into bookmarks, at times 0, 10, 20, 30 (camera form).
const Polar kViews[] = {{{-100, -50, 0}, 300, 20, 0, 400, 55},
                        {{0, 0, 10}, 340, 30, 5, 300, 50},
                        {{200, 100, 40}, 30, 15, -10, 500, 35},
                        {{300, 300, 20}, 60, 25, 0, 450, 45}};

class Playback : public MainViewerTest {
 protected:
  void SetUp() override {
    MainViewerTest::SetUp();
    if (HasFatalFailure()) return;
    ComPtr<ICamera3> camera3 = As<ICamera3>(camera.get());
    ASSERT_EQ(camera3->SetVerticalExaggeration(kVe), S_OK);
    ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope({0, 0, 0, 500, 500, 50}).get()), S_OK);
    object = ObjectArg(camera.get());

    // Each view is shown by a camera of the same exaggeration and captured through the
    // container-neutral keyframe face, as the host's animation editor does.
    for (int i = 0; i < 4; ++i) {
      const Polar& v = kViews[i];
      ComPtr<ICamera3> shown = PerspectiveCamera(ObserverOf(v), v.target, v.roll, v.viewAngle, kVe);
      ComPtr<IBookmark3D> bookmark = NewBookmark();
      keyframes[i] = As<IKxKeyframe>(bookmark.get());
      ASSERT_EQ(keyframes[i]->CaptureFromObject(scene.scene(), ObjectArg(shown.get()).get()), S_OK);
      ASSERT_EQ(keyframes[i]->SetTimeStamp(10.0 * i), S_OK);
    }
  }

  // One frame at time t of the segment from keyframe 1 to keyframe 2.
  void PlayFrame(double t, IUnknown* before, IUnknown* after) {
    ComPtr<ILongArray> active;
    ASSERT_EQ(keyframes[1]->GetActiveProperties(active.put()), S_OK);
    LONG count = 0;
    active->GetCount(&count);
    ASSERT_EQ(count, 7);  // a perspective capture: 0 to 6
    for (LONG i = 0; i < count; ++i) {
      LONG property = -1;
      active->GetElement(i, &property);
      ASSERT_EQ(keyframes[1]->Interpolate(nullptr, scene.scene(), object.get(), property, t,
                                          keyframes[2].get(), before, after),
                S_OK)
          << property;
    }
    ASSERT_EQ(keyframes[1]->RefreshObject(scene.scene(), object.get()), S_OK);
  }

  // The stored form of a view, as the bookmarks hold it.
  static Polar Stored(const Polar& v) {
    Polar s = v;
    s.target.Z = v.target.Z / kVe;
    s.inclination = std::atan2(std::sin(v.inclination * std::numbers::pi / 180) / kVe,
                               std::cos(v.inclination * std::numbers::pi / 180)) *
                    180 / std::numbers::pi;
    return s;
  }

  void ExpectCamera(WKSPointZ target, double azimuth, double inclination, double roll,
                    double distance, double viewAngle) {
    ExpectNear(target, Target(camera.get()), 1e-7);
    EXPECT_NEAR(AngleDifference(Azimuth(camera.get()), azimuth), 0, 1e-7);
    EXPECT_NEAR(Inclination(camera.get()), inclination, 1e-7);
    EXPECT_NEAR(AngleDifference(Roll(camera.get()), roll), 0, 1e-9);
    EXPECT_NEAR(Distance(camera.get()), distance, 1e-7);
    EXPECT_NEAR(ViewAngle(camera.get()), viewAngle, 1e-9);
  }

  Variant object;
  ComPtr<IKxKeyframe> keyframes[4];
};

TEST_F(Playback, EasedBetweenNeighbours) {
  const Polar k0 = Stored(kViews[0]), a = Stored(kViews[1]), b = Stored(kViews[2]),
              k3 = Stored(kViews[3]);
  for (double t : {10.0, 12.5, 15.0, 17.5, 20.0}) {
    SCOPED_TRACE(t);
    PlayFrame(t, keyframes[0].get(), keyframes[3].get());
    const double s = (t - 10) / 10;
    WKSPointZ target = Bezier(k0.target, a.target, b.target, k3.target, s);
    target.Z *= kVe;
    // 340 -> 30 degrees crosses north: 340 is taken as -20.
    const double azimuth = Ease(a.azimuth - 360, b.azimuth, s);
    ExpectCamera(target, azimuth, WithVe(Ease(a.inclination, b.inclination, s), kVe),
                 Ease(a.roll, b.roll, s), Ease(a.distance, b.distance, s),
                 a.viewAngle + (b.viewAngle - a.viewAngle) * s);
  }
  // At the end of the segment the camera shows the second bookmark's view.
  ExpectCamera(kViews[2].target, kViews[2].azimuth, kViews[2].inclination, kViews[2].roll,
               kViews[2].distance, kViews[2].viewAngle);
}

TEST_F(Playback, LinearWithoutNeighbours) {
  const Polar a = Stored(kViews[1]), b = Stored(kViews[2]);
  for (double t : {10.0, 13.0, 16.0, 20.0}) {
    SCOPED_TRACE(t);
    PlayFrame(t, nullptr, nullptr);
    const double s = (t - 10) / 10;
    auto lerp = [s](double x0, double x1) { return x0 + (x1 - x0) * s; };
    const WKSPointZ target{lerp(a.target.X, b.target.X), lerp(a.target.Y, b.target.Y),
                           lerp(a.target.Z, b.target.Z) * kVe};
    ExpectCamera(target, lerp(a.azimuth - 360, b.azimuth),
                 WithVe(lerp(a.inclination, b.inclination), kVe), lerp(a.roll, b.roll),
                 lerp(a.distance, b.distance), lerp(a.viewAngle, b.viewAngle));
  }
}

TEST_F(Playback, OutsideTheSegmentNothingMoves) {
  PlayFrame(15, nullptr, nullptr);
  const WKSPointZ target = Target(camera.get());
  for (double t : {9.99, 20.01}) {
    for (LONG property = 1; property <= 6; ++property)
      EXPECT_EQ(keyframes[1]->Interpolate(nullptr, scene.scene(), object.get(), property, t,
                                          keyframes[2].get(), nullptr, nullptr),
                S_FALSE);
  }
  ExpectNear(target, Target(camera.get()), 0);
}

}  // namespace
}  // namespace bookmark_test
