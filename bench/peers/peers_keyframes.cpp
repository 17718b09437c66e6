// One frame of a camera animation between two of four views (times 0, 10, 20, 30; the
// frame lies in the segment 10 .. 20):
// - Stratix: the camera keyframe's Interpolate of the properties 0 to 6, then
//   RefreshObject, eased (with the neighbours) and linear (without);
// - its arithmetic: the same interpolated values from the same helpers, written into a
//   plain record by the camera's own formulas (polar placement, view angle, up direction),
//   without objects or interfaces;
// - glm: mix of eye, centre, up and view angle (what a hand-written linear animation does);
// - VTK: vtkCameraInterpolator over four vtkCameras, spline and linear.
#include "peers_support.h"

#include "../allocation_count.h"
#include "animation/keyframes/interpolation.h"
#include "bookmarks/bookmark_view.h"
#include "camera/camera_math.h"
#include "camera/polar_math.h"
#include "math/constants.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/classes.h"
#include "stratix/interfaces/keyframe.h"
#include "support/borrowed_variant.h"
#include "support/geometry.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <vtkCamera.h>
#include <vtkCameraInterpolator.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <algorithm>

namespace {

using namespace peers;
namespace camera_math = stratix::camera_math;
namespace polar_math = stratix::polar_math;

struct View {
  WKSPointZ target;
  double azimuth, inclination, roll, distance, viewAngle;
};

constexpr double kT0 = 10, kT1 = 20;
const View kViews[] = {{{400, 450, 0}, 300, 20, 0, 1400, 55},
                       {{500, 500, 10}, 340, 30, 5, 1300, 50},
                       {{700, 600, 40}, 30, 15, -10, 1500, 35},
                       {{800, 800, 20}, 60, 25, 0, 1450, 45}};
const View& kBefore = kViews[0];
const View& kStart = kViews[1];
const View& kEnd = kViews[2];
const View& kAfter = kViews[3];

// Frame times stepping through the segment.
class Clock {
 public:
  double Next() {
    step_ = (step_ + 1) % 100;
    return kT0 + step_ * 0.1;
  }

 private:
  int step_ = 0;
};

WKSPointZ EyeOf(const View& v) {
  return v.target + polar_math::OffsetFromPolar(v.azimuth, v.inclination, v.distance);
}

// The up direction the camera derives from a view offset (observer - target) and a roll.
WKSPointZ UpOf(const WKSPointZ& offset, double roll) {
  const WKSPointZ axis = camera_math::Divided(offset, camera_math::SightLength(offset));
  return camera_math::RotateAbout(axis, -(roll * stratix::RadiansPerDegree),
                                  camera_math::LevelUpVector(offset));
}

// ---- Stratix ---------------------------------------------------------------------------------

ComPtr<IKeyframe> Keyframe(const View& v, double time) {
  ComPtr<IKeyframe> k = ObCreate<IKeyframe>(CLSID_Bookmark3D);
  if (!k) return k;
  k->SetPointValue(1, test_support::MakePoint(v.target).get());
  const double values[] = {v.azimuth, v.inclination, v.roll, v.distance, v.viewAngle};
  for (LONG i = 0; i < 5; ++i) k->SetDoubleValue(2 + i, values[i]);
  k->SetTimeStamp(time);
  return k;
}

void RunKeyframeFrames(benchmark::State& state, bool eased) {
  ComPtr<IKeyframe> keys[4];
  for (int i = 0; i < 4; ++i) keys[i] = Keyframe(kViews[i], 10.0 * i);
  ComPtr<ICamera3> camera = SceneCamera(CameraProjectionPerspective);
  if (!keys[0] || !keys[3] || !camera) return state.SkipWithError("no keyframes or camera");
  IKeyframe* before = eased ? keys[0].get() : nullptr;
  IKeyframe* after = eased ? keys[3].get() : nullptr;
  const VARIANT object = test_support::ObjectArg(camera.get());
  Clock clock;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const double t = clock.Next();
    for (LONG p = 0; p <= 6; ++p)
      keys[1]->Interpolate(nullptr, object, p, t, keys[2].get(), before, after);
    benchmark::DoNotOptimize(keys[1]->RefreshObject(nullptr, object));
  }
  allocations.Report(state);
}

void BM_EasedKeyframeFrame_Stratix(benchmark::State& state) { RunKeyframeFrames(state, true); }
BENCHMARK(BM_EasedKeyframeFrame_Stratix);

void BM_LinearKeyframeFrame_Stratix(benchmark::State& state) { RunKeyframeFrames(state, false); }
BENCHMARK(BM_LinearKeyframeFrame_Stratix);

// ---- the arithmetic ----------------------------------------------------------------------------

// The camera's state and the formulas of its setters, on plain numbers.
struct PlainCamera {
  WKSPointZ observer, target, offset, up;
  double distance = 0, roll = 0, viewAngle = 0, verticalAngle = 0;

  void Place(const WKSPointZ& o) {
    offset = o;
    observer = target + o;
    distance = camera_math::Length(o);
  }
  void SetTarget(const WKSPointZ& p) {
    target = p;
    distance = camera_math::Length(target - observer);
  }
  void SetAzimuth(double a) { Place(polar_math::OffsetAtAzimuth(offset, a)); }
  void SetInclination(double i) {
    i = std::clamp(i, -camera_math::kMaxInclination, camera_math::kMaxInclination);
    Place(polar_math::OffsetFromPolar(polar_math::AzimuthOf(offset), i, distance));
  }
  void SetDistance(double d) {
    observer = target + offset.Scale(d);
    distance = d;
  }
  void SetViewAngle(double a) {
    viewAngle = std::clamp(a, 0.0, 180.0);
    verticalAngle = camera_math::VerticalFieldAngle(viewAngle, kWidth, kHeight);
  }
  void UpdateUp() {
    offset = observer - target;
    up = UpOf(offset, roll);
  }
};

PlainCamera StartCamera() {
  PlainCamera c;
  c.target = kStart.target;
  c.Place(EyeOf(kStart) - kStart.target);
  c.UpdateUp();
  return c;
}

void BM_EasedKeyframeFrame_Arithmetic(benchmark::State& state) {
  PlainCamera c = StartCamera();
  Clock clock;
  for (auto _ : state) {
    const double t = clock.Next();
    c.SetTarget(stratix::BezierPoint(kBefore.target, kStart.target, kEnd.target, kAfter.target,
                                     false, false, kT0, kT1, t));
    c.SetAzimuth(stratix::EaseAngle(kStart.azimuth, kEnd.azimuth, kT0, kT1, t));
    c.SetInclination(stratix::bookmark::CameraInclination(
        stratix::BezierEase(kStart.inclination, kEnd.inclination, kT0, kT1, t), 1.0));
    c.roll = stratix::BezierEase(kStart.roll, kEnd.roll, kT0, kT1, t);
    c.SetDistance(stratix::BezierEase(kStart.distance, kEnd.distance, kT0, kT1, t));
    c.SetViewAngle(stratix::InterpolateLinear(kStart.viewAngle, kEnd.viewAngle, kT0, kT1, t));
    c.UpdateUp();
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_EasedKeyframeFrame_Arithmetic);

void BM_LinearKeyframeFrame_Arithmetic(benchmark::State& state) {
  PlainCamera c = StartCamera();
  Clock clock;
  for (auto _ : state) {
    const double t = clock.Next();
    const double s = stratix::InterpolationFraction(kT0, kT1, t);
    c.SetTarget(stratix::Lerp(kStart.target, kEnd.target, s));
    double a0 = kStart.azimuth, a1 = kEnd.azimuth;
    stratix::WrapAngles(a0, a1);
    c.SetAzimuth(stratix::Lerp(a0, a1, s));
    c.SetInclination(stratix::bookmark::CameraInclination(
        stratix::Lerp(kStart.inclination, kEnd.inclination, s), 1.0));
    c.roll = stratix::Lerp(kStart.roll, kEnd.roll, s);
    c.SetDistance(stratix::Lerp(kStart.distance, kEnd.distance, s));
    c.SetViewAngle(stratix::Lerp(kStart.viewAngle, kEnd.viewAngle, s));
    c.UpdateUp();
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_LinearKeyframeFrame_Arithmetic);

// ---- glm ---------------------------------------------------------------------------------------

glm::dvec3 Vec(const WKSPointZ& p) { return {p.X, p.Y, p.Z}; }

void BM_LinearKeyframeFrame_GlmMix(benchmark::State& state) {
  const glm::dvec3 eye0 = Vec(EyeOf(kStart)), eye1 = Vec(EyeOf(kEnd));
  const glm::dvec3 centre0 = Vec(kStart.target), centre1 = Vec(kEnd.target);
  const glm::dvec3 up0 = Vec(UpOf(EyeOf(kStart) - kStart.target, kStart.roll));
  const glm::dvec3 up1 = Vec(UpOf(EyeOf(kEnd) - kEnd.target, kEnd.roll));
  Clock clock;
  for (auto _ : state) {
    const double s = (clock.Next() - kT0) / (kT1 - kT0);
    glm::dvec3 eye = glm::mix(eye0, eye1, s);
    glm::dvec3 centre = glm::mix(centre0, centre1, s);
    glm::dvec3 up = glm::normalize(glm::mix(up0, up1, s));
    double angle = glm::mix(kStart.viewAngle, kEnd.viewAngle, s);
    benchmark::DoNotOptimize(eye);
    benchmark::DoNotOptimize(centre);
    benchmark::DoNotOptimize(up);
    benchmark::DoNotOptimize(angle);
  }
}
BENCHMARK(BM_LinearKeyframeFrame_GlmMix);

// ---- VTK ---------------------------------------------------------------------------------------

void RunVtkInterpolator(benchmark::State& state, bool spline) {
  vtkNew<vtkCameraInterpolator> interpolator;
  if (spline)
    interpolator->SetInterpolationTypeToSpline();
  else
    interpolator->SetInterpolationTypeToLinear();
  for (int i = 0; i < 4; ++i) {
    const View& v = kViews[i];
    const WKSPointZ eye = EyeOf(v), up = UpOf(eye - v.target, v.roll);
    vtkNew<vtkCamera> key;
    key->SetFocalPoint(v.target.X, v.target.Y, v.target.Z);
    key->SetPosition(eye.X, eye.Y, eye.Z);
    key->SetViewUp(up.X, up.Y, up.Z);
    key->SetViewAngle(v.viewAngle);
    interpolator->AddCamera(10.0 * i, key);
  }
  vtkNew<vtkCamera> camera;
  Clock clock;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) interpolator->InterpolateCamera(clock.Next(), camera);
  allocations.Report(state);
}

void BM_EasedKeyframeFrame_VtkSpline(benchmark::State& state) { RunVtkInterpolator(state, true); }
BENCHMARK(BM_EasedKeyframeFrame_VtkSpline);

void BM_LinearKeyframeFrame_VtkLinear(benchmark::State& state) { RunVtkInterpolator(state, false); }
BENCHMARK(BM_LinearKeyframeFrame_VtkLinear);

}  // namespace
