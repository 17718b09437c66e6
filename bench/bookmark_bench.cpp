// The camera keyframe during playback and in documents: Interpolate of one property
// (linear and eased segments), one whole frame of a bookmark-to-bookmark animation
// against the same camera moves made directly, the display text of a value, and the
// bookmark's Save and Load.
#include "bench_support.h"
#include "library/entry_points.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/classes.h"
#include "platform/memstream.h"
#include "animation/keyframes/interpolation.h"
#include "stratix/interfaces/bookmark.h"
#include "stratix/interfaces/keyframe.h"
#include "support/borrowed_variant.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A scratch registry for the camera's settings, and the library's classes offered to
// ObCreateInstance (Clone, the animation type), for the benchmark's lifetime.
class Environment {
 public:
  Environment() { ObRegisterClassProvider(&DllGetClassObject); }
  ~Environment() { ObUnregisterClassProvider(&DllGetClassObject); }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  test_support::ScratchRegistry registry_{"bookmark-bench"};
};

struct View {
  WKSPointZ target;
  double azimuth, inclination, roll, distance, viewAngle;
};

// Four views at times 0, 10, 20, 30; the animated segment runs from the second to the third.
const View kViews[] = {{{-100, -50, 0}, 300, 20, 0, 400, 55},
                       {{0, 0, 10}, 340, 30, 5, 300, 50},
                       {{200, 100, 40}, 30, 15, -10, 500, 35},
                       {{300, 300, 20}, 60, 25, 0, 450, 45}};

using test_support::MakePoint;

// A box of the given plan over z 0 .. 10.
ComPtr<IGeoEnvelope> Envelope(double xmin, double ymin, double xmax, double ymax) {
  return test_support::MakeEnvelope(xmin, ymin, 0, xmax, ymax, 10);
}

ComPtr<IKeyframe> Keyframe(const View& v, double time) {
  ComPtr<IKeyframe> k = ObCreate<IKeyframe>(CLSID_Bookmark3D);
  if (!k) return k;
  k->SetPointValue(1, MakePoint(v.target).get());
  const double values[] = {v.azimuth, v.inclination, v.roll, v.distance, v.viewAngle};
  for (LONG i = 0; i < 5; ++i) k->SetDoubleValue(2 + i, values[i]);
  k->SetTimeStamp(time);
  return k;
}

ComPtr<IKeyframe> OrthoKeyframe(double size, double time) {
  ComPtr<IKeyframe> k = ObCreate<IKeyframe>(CLSID_Bookmark3D);
  if (!k) return k;
  k->SetEnumValue(0, CameraProjectionOrtho);
  k->SetEnvelopeValue(7, Envelope(0, 0, size, size).get());
  k->SetTimeStamp(time);
  return k;
}

// A defined camera: the default view of a scene box, in the projection asked for.
ComPtr<ICamera3> DefinedCamera(LONG projection) {
  ComPtr<ICamera3> camera = ObCreate<ICamera3>(CLSID_Camera);
  if (camera) bench::FrameScene(camera.get(), Envelope(0, 0, 1000, 1000).get(), projection);
  return camera;
}

using test_support::ObjectArg;

// The animated segment: four keyframes and a camera.
struct Segment {
  Segment() {
    for (int i = 0; i < 4; ++i) keyframes[i] = Keyframe(kViews[i], 10.0 * i);
    camera = DefinedCamera(CameraProjectionPerspective);
  }
  bool ok() const { return keyframes[0] && keyframes[3] && camera; }
  // Keyframe times 10 .. 20, stepped through the segment.
  double NextTime() {
    step_ = (step_ + 1) % 100;
    return 10.0 + step_ * 0.1;
  }

  ComPtr<IKeyframe> keyframes[4];
  ComPtr<ICamera3> camera;

 private:
  int step_ = 0;
};

// Arguments: property (1 to 6), eased (1: with neighbours) or linear (0: without).
void BM_InterpolateProperty(benchmark::State& state) {
  Environment environment;
  Segment s;
  if (!s.ok()) return state.SkipWithError("no keyframes");
  const LONG property = static_cast<LONG>(state.range(0));
  const bool eased = state.range(1) != 0;
  IKeyframe* before = eased ? s.keyframes[0].get() : nullptr;
  IKeyframe* after = eased ? s.keyframes[3].get() : nullptr;
  const VARIANT object = ObjectArg(s.camera.get());
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.keyframes[1]->Interpolate(nullptr, object, property, s.NextTime(),
                                                         s.keyframes[2].get(), before, after));
  }
}
BENCHMARK(BM_InterpolateProperty)
    ->ArgNames({"property", "eased"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}});

// Property 7 (always linear) on an orthographic camera.
void BM_InterpolateOrthoExtent(benchmark::State& state) {
  Environment environment;
  ComPtr<IKeyframe> a = OrthoKeyframe(100, 10), b = OrthoKeyframe(400, 20);
  ComPtr<ICamera3> camera = DefinedCamera(CameraProjectionOrtho);
  if (!a || !b || !camera) return state.SkipWithError("no keyframes");
  const VARIANT object = ObjectArg(camera.get());
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 100;
    benchmark::DoNotOptimize(a->Interpolate(nullptr, object, 7, 10 + step * 0.1, b.get(), nullptr,
                                            nullptr));
  }
}
BENCHMARK(BM_InterpolateOrthoExtent);

// One frame through the keyframe: every active property, then RefreshObject.
void BM_FrameThroughKeyframes(benchmark::State& state) {
  Environment environment;
  Segment s;
  if (!s.ok()) return state.SkipWithError("no keyframes");
  const VARIANT object = ObjectArg(s.camera.get());
  for (auto _ : state) {
    const double t = s.NextTime();
    for (LONG p = 0; p <= 6; ++p)
      s.keyframes[1]->Interpolate(nullptr, object, p, t, s.keyframes[2].get(),
                                  s.keyframes[0].get(), s.keyframes[3].get());
    benchmark::DoNotOptimize(s.keyframes[1]->RefreshObject(nullptr, object));
  }
}
BENCHMARK(BM_FrameThroughKeyframes);

// The same camera moves made directly through ICamera3, with the same arithmetic.
void BM_FrameDirect(benchmark::State& state) {
  Environment environment;
  Segment s;
  if (!s.ok()) return state.SkipWithError("no camera");
  const View &k0 = kViews[0], &a = kViews[1], &b = kViews[2], &k3 = kViews[3];
  ICamera3* camera = s.camera.get();
  for (auto _ : state) {
    const double t = s.NextTime();
    camera->SetProjectionType(CameraProjectionPerspective);
    const WKSPointZ target =
        stratix::BezierPoint(k0.target, a.target, b.target, k3.target, false, false, 10, 20, t);
    camera->SetTarget(MakePoint(target).get());
    camera->SetAzimuth(stratix::EaseAngle(a.azimuth, b.azimuth, 10, 20, t));
    const double i =
        stratix::BezierEase(a.inclination, b.inclination, 10, 20, t) * std::numbers::pi / 180;
    camera->SetInclination(std::atan2(std::sin(i), std::cos(i)) * 180 / std::numbers::pi);
    camera->SetRollAngle(stratix::BezierEase(a.roll, b.roll, 10, 20, t));
    camera->SetViewingDistance(stratix::BezierEase(a.distance, b.distance, 10, 20, t));
    camera->SetViewFieldAngle(stratix::InterpolateLinear(a.viewAngle, b.viewAngle, 10, 20, t));
    benchmark::DoNotOptimize(camera->UpdateUpDirection());
  }
}
BENCHMARK(BM_FrameDirect);

// Display text of one component; argument: property index.
void BM_GetPropertyValueText(benchmark::State& state) {
  Environment environment;
  ComPtr<IKeyframe> k = Keyframe(kViews[1], 0);
  ComPtr<IKxKeyframeUI> ui = com_query<IKxKeyframeUI>(k.get());
  if (!ui) return state.SkipWithError("no keyframe");
  const LONG property = static_cast<LONG>(state.range(0));
  for (auto _ : state) {
    BSTR text = nullptr;
    benchmark::DoNotOptimize(ui->GetPropertyValueText(property, 1, &text));
    SysFreeString(text);
  }
}
BENCHMARK(BM_GetPropertyValueText)->ArgName("property")->DenseRange(0, 7);

ComPtr<IPersistStream> NamedBookmark() {
  ComPtr<IKeyframe> k = Keyframe(kViews[1], 0);
  BSTR name = SysAllocString(u"View over the harbour");
  if (k) k->SetName(name);
  SysFreeString(name);
  return com_query<IPersistStream>(k.get());
}

void BM_SaveBookmark(benchmark::State& state) {
  Environment environment;
  ComPtr<IPersistStream> bookmark = NamedBookmark();
  ComPtr<IStream> stream;
  CreateMemoryStream(stream.put());
  if (!bookmark || !stream) return state.SkipWithError("no bookmark");
  for (auto _ : state) {
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    benchmark::DoNotOptimize(bookmark->Save(stream.get(), TRUE));
  }
}
BENCHMARK(BM_SaveBookmark);

void BM_LoadBookmark(benchmark::State& state) {
  Environment environment;
  ComPtr<IPersistStream> source = NamedBookmark();
  ComPtr<IPersistStream> target = com_query<IPersistStream>(Keyframe(kViews[0], 0).get());
  ComPtr<IStream> stream;
  CreateMemoryStream(stream.put());
  if (!source || !target || !stream) return state.SkipWithError("no bookmark");
  source->Save(stream.get(), TRUE);
  for (auto _ : state) {
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    benchmark::DoNotOptimize(target->Load(stream.get()));
  }
}
BENCHMARK(BM_LoadBookmark);

}  // namespace
