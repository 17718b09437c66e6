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
#include "peers_workload.h"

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

// Angles are in degrees. The member order matters: kViews fills it by position, and Keyframe
// writes the five numbers in the same order.
struct View {
  WKSPointZ target;
  double azimuth, inclination, roll, distance, viewAngle;
};

constexpr double kT0 = 10, kT1 = 20;
// Between the second and third view the azimuth goes from 340 to 30, across 0. The short way is 50
// degrees forward, while plain interpolation of the numbers would turn 310 degrees back, so the
// measured segment needs angle wrapping.
const View kViews[] = {{{400, 450, 0}, 300, 20, 0, 1400, 55},
                       {{500, 500, 10}, 340, 30, 5, 1300, 50},
                       {{700, 600, 40}, 30, 15, -10, 1500, 35},
                       {{800, 800, 20}, 60, 25, 0, 1450, 45}};
// kStart and kEnd bound the measured segment; kBefore and kAfter only shape the eased curve.
const View& kBefore = kViews[0];
const View& kStart = kViews[1];
const View& kEnd = kViews[2];
const View& kAfter = kViews[3];

// Frame times stepping through the segment.
class Clock {
 public:
  // The step advances before use: the first call gives 10.1, the 99th 19.9 and the 100th wraps to
  // 10.0. The end time 20 is never returned, so a frame stays inside the segment.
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
  // The rotation axis has to be a unit vector, hence the division by the sight's length. The roll
  // turns the level up vector about it, negated and converted from degrees to radians.
  const WKSPointZ axis = camera_math::Divided(offset, camera_math::SightLength(offset));
  return camera_math::RotateAbout(axis, -(roll * stratix::RadiansPerDegree),
                                  camera_math::LevelUpVector(offset));
}

// ---- Stratix ---------------------------------------------------------------------------------

ComPtr<IKeyframe> Keyframe(const View& v, double time) {
  ComPtr<IKeyframe> k = ObCreate<IKeyframe>(CLSID_Bookmark3D);
  // A failed creation is passed on as null, which the workload reports through Missing instead of
  // running.
  if (!k) return k;
  k->SetPointValue(1, test_support::MakePoint(v.target).get());
  const double values[] = {v.azimuth, v.inclination, v.roll, v.distance, v.viewAngle};
  // Property 1 is the target point, and the loop fills 2 to 6: azimuth at 2, inclination at 3,
  // roll at 4, distance at 5 and view angle at 6.
  for (LONG i = 0; i < 5; ++i) k->SetDoubleValue(2 + i, values[i]);
  k->SetTimeStamp(time);
  return k;
}

// Eased: the segment's neighbours are given; linear: they are not.
template <bool kEased>
class KeyframesStratix final : public Workload {
 public:
  KeyframesStratix() {
    // The times are 0, 10, 20 and 30, so keys_[1] and keys_[2] fall on kT0 and kT1.
    for (int i = 0; i < 4; ++i) keys_[i] = Keyframe(kViews[i], 10.0 * i);
  }
  const char* Missing() const override {
    return keys_[0] && keys_[3] && camera_ ? nullptr : "no keyframes or camera";
  }
  void Step() override {
    const double t = clock_.Next();
    // The template argument alone decides between the two modes; null neighbours select the linear
    // one.
    IKeyframe* before = kEased ? keys_[0].get() : nullptr;
    IKeyframe* after = kEased ? keys_[3].get() : nullptr;
    // The start keyframe does the work and takes the end keyframe as an argument. Each property is
    // written to the camera separately, and the single RefreshObject follows once all are in
    // place.
    for (LONG p = 0; p <= 6; ++p)
      keys_[1]->Interpolate(nullptr, object_, p, t, keys_[2].get(), before, after);
    benchmark::DoNotOptimize(keys_[1]->RefreshObject(nullptr, object_));
  }

 private:
  ComPtr<IKeyframe> keys_[4];
  ComPtr<ICamera3> camera_ = SceneCamera(CameraProjectionPerspective);
  // Built from camera_, so it must stay declared after it: members are initialised in declaration
  // order.
  VARIANT object_ = test_support::ObjectArg(camera_.get());
  Clock clock_;
};

// ---- the arithmetic ----------------------------------------------------------------------------

// The camera's state and the formulas of its setters, on plain numbers.
struct PlainCamera {
  // The setters depend on each other's results, so a frame calls them in property order (target,
  // azimuth, inclination, roll, distance, view angle) and ends with UpdateUp.
  WKSPointZ observer, target, offset, up;
  double distance = 0, roll = 0, viewAngle = 0, verticalAngle = 0;

  void Place(const WKSPointZ& o) {
    offset = o;
    observer = target + o;
    distance = camera_math::Length(o);
  }
  // The observer stays where it is and offset keeps its old value. SetAzimuth then starts from
  // that old offset and places the observer relative to the new target, which also replaces the
  // distance measured here.
  void SetTarget(const WKSPointZ& p) {
    target = p;
    distance = camera_math::Length(target - observer);
  }
  void SetAzimuth(double a) { Place(polar_math::OffsetAtAzimuth(offset, a)); }
  // The azimuth is read back from offset and the distance is kept, so SetAzimuth has to come
  // first. The clamp limits the inclination on both sides before the offset is rebuilt.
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
  // The target and distance setters leave offset unassigned, so it is recomputed from the final
  // positions before the up direction is derived from it.
  void UpdateUp() {
    offset = observer - target;
    up = UpOf(offset, roll);
  }
};

PlainCamera StartCamera() {
  PlainCamera c;
  c.target = kStart.target;
  // Place adds the offset to target, so the target must already be set.
  c.Place(EyeOf(kStart) - kStart.target);
  c.UpdateUp();
  return c;
}

class EasedArithmetic final : public Workload {
 public:
  void Step() override {
    const double t = clock_.Next();
    PlainCamera& c = camera_;
    // Only the target's curve uses the neighbouring views; the other values are eased from the
    // segment's two ends.
    c.SetTarget(stratix::BezierPoint(kBefore.target, kStart.target, kEnd.target, kAfter.target,
                                     false, false, kT0, kT1, t));
    c.SetAzimuth(stratix::EaseAngle(kStart.azimuth, kEnd.azimuth, kT0, kT1, t));
    c.SetInclination(stratix::bookmark::CameraInclination(
        stratix::BezierEase(kStart.inclination, kEnd.inclination, kT0, kT1, t), 1.0));
    c.roll = stratix::BezierEase(kStart.roll, kEnd.roll, kT0, kT1, t);
    c.SetDistance(stratix::BezierEase(kStart.distance, kEnd.distance, kT0, kT1, t));
    // The view angle is linear even in the eased frame: at time 15 it is 42.5, midway between 50
    // and 35.
    c.SetViewAngle(stratix::InterpolateLinear(kStart.viewAngle, kEnd.viewAngle, kT0, kT1, t));
    c.UpdateUp();
    benchmark::DoNotOptimize(c);
  }

 private:
  PlainCamera camera_ = StartCamera();
  Clock clock_;
};

class LinearArithmetic final : public Workload {
 public:
  void Step() override {
    const double t = clock_.Next();
    PlainCamera& c = camera_;
    // One fraction serves all the values: time 12.5 gives 0.25, and so a distance of 1350 between
    // 1300 and 1500.
    const double s = stratix::InterpolationFraction(kT0, kT1, t);
    c.SetTarget(stratix::Lerp(kStart.target, kEnd.target, s));
    double a0 = kStart.azimuth, a1 = kEnd.azimuth;
    // Works on copies, since the views are constant. Without it, the middle of 340 and 30 would
    // come out as 185 instead of 5.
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

 private:
  PlainCamera camera_ = StartCamera();
  Clock clock_;
};

// ---- glm ---------------------------------------------------------------------------------------

glm::dvec3 Vec(const WKSPointZ& p) { return {p.X, p.Y, p.Z}; }

// The eye moves on the straight line between the two end positions rather than around the target,
// so no angles need wrapping, but the path differs from the polar one.
class LinearGlmMix final : public Workload {
 public:
  void Step() override {
    const double s = (clock_.Next() - kT0) / (kT1 - kT0);
    glm::dvec3 eye = glm::mix(eye0_, eye1_, s);
    glm::dvec3 centre = glm::mix(centre0_, centre1_, s);
    // A mix of two different unit vectors is shorter than 1, so it is normalised again.
    glm::dvec3 up = glm::normalize(glm::mix(up0_, up1_, s));
    double angle = glm::mix(kStart.viewAngle, kEnd.viewAngle, s);
    benchmark::DoNotOptimize(eye);
    benchmark::DoNotOptimize(centre);
    benchmark::DoNotOptimize(up);
    benchmark::DoNotOptimize(angle);
  }

 private:
  glm::dvec3 eye0_ = Vec(EyeOf(kStart)), eye1_ = Vec(EyeOf(kEnd));
  glm::dvec3 centre0_ = Vec(kStart.target), centre1_ = Vec(kEnd.target);
  glm::dvec3 up0_ = Vec(UpOf(EyeOf(kStart) - kStart.target, kStart.roll));
  glm::dvec3 up1_ = Vec(UpOf(EyeOf(kEnd) - kEnd.target, kEnd.roll));
  Clock clock_;
};

// ---- VTK ---------------------------------------------------------------------------------------

template <bool kSpline>
class VtkInterpolator final : public Workload {
 public:
  VtkInterpolator() {
    if (kSpline)
      interpolator_->SetInterpolationTypeToSpline();
    else
      interpolator_->SetInterpolationTypeToLinear();
    for (int i = 0; i < 4; ++i) {
      const View& v = kViews[i];
      // The same helpers as in the arithmetic give the eye and up vectors, so VTK gets the same
      // four views.
      const WKSPointZ eye = EyeOf(v), up = UpOf(eye - v.target, v.roll);
      vtkNew<vtkCamera> key;
      key->SetFocalPoint(v.target.X, v.target.Y, v.target.Z);
      key->SetPosition(eye.X, eye.Y, eye.Z);
      key->SetViewUp(up.X, up.Y, up.Z);
      key->SetViewAngle(v.viewAngle);
      // The interpolator stores the camera's values, so the key may be released at the end of each
      // pass.
      interpolator_->AddCamera(10.0 * i, key);
    }
  }
  void Step() override { interpolator_->InterpolateCamera(clock_.Next(), camera_); }

 private:
  vtkNew<vtkCameraInterpolator> interpolator_;
  vtkNew<vtkCamera> camera_;
  Clock clock_;
};

}  // namespace

BENCHMARK(Alone<KeyframesStratix<true>>)->Name("BM_EasedKeyframeFrame_Stratix");
BENCHMARK(Alone<EasedArithmetic>)->Name("BM_EasedKeyframeFrame_Arithmetic");
BENCHMARK(Alone<VtkInterpolator<true>>)->Name("BM_EasedKeyframeFrame_VtkSpline");
BENCHMARK(Alone<KeyframesStratix<false>>)->Name("BM_LinearKeyframeFrame_Stratix");
BENCHMARK(Alone<LinearArithmetic>)->Name("BM_LinearKeyframeFrame_Arithmetic");
BENCHMARK(Alone<LinearGlmMix>)->Name("BM_LinearKeyframeFrame_GlmMix");
BENCHMARK(Alone<VtkInterpolator<false>>)->Name("BM_LinearKeyframeFrame_VtkLinear");

BENCHMARK(Paired<KeyframesStratix<true>, EasedArithmetic>)
    ->Name("BM_Pair_EasedKeyframeFrame_Arithmetic");
BENCHMARK(Paired<KeyframesStratix<true>, VtkInterpolator<true>>)
    ->Name("BM_Pair_EasedKeyframeFrame_VtkSpline");
BENCHMARK(Paired<KeyframesStratix<false>, VtkInterpolator<false>>)
    ->Name("BM_Pair_LinearKeyframeFrame_VtkLinear");
BENCHMARK(Paired<KeyframesStratix<false>, LinearArithmetic>)
    ->Name("BM_Pair_LinearKeyframeFrame_Arithmetic");
// The glm mix is paired with the linear mode only, because it knows nothing of the neighbouring
// views.
BENCHMARK(Paired<KeyframesStratix<false>, LinearGlmMix>)
    ->Name("BM_Pair_LinearKeyframeFrame_GlmMix");
