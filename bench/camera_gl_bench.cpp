// One frame's camera set-up on a real (headless) OpenGL context: SetupProjection and
// ApplyModelView in perspective and in the orthographic view, against the bare GL/GLU
// calls they issue with the same numbers. Each camera benchmark also reports the bare
// calls' time per frame and its own ratio to them (counters bare_gl_ns, ratio_to_bare_gl).
#include "bench_support.h"
#include "vantacore/headless_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

// A headless context, scratch registry and shader cache, and a camera framing the scene
// box on a 1920 x 1080 viewport.
class Frame {
 public:
  explicit Frame(LONG projectionType)
      : registry_("camera-gl-bench"), shaderCache_("camera-gl-bench-shader-cache") {
    if (!registry_.ok() || !shaderCache_.ok()) return;
    context_ = std::make_unique<vantacore::HeadlessContext>(64, 64);
    if (!context_->ok()) return;
    camera_ = test_support::NewCamera();
    scene_ = bench::SceneBox();
    if (!camera_ || !scene_) return;
    bench::FrameScene(camera_.get(), scene_.get(), projectionType);
    camera_->SetViewport(0, 0, bench::kViewportWidth, bench::kViewportHeight);
    ready_ = true;
  }
  ~Frame() {
    scene_ = nullptr;
    camera_ = nullptr;
    context_.reset();
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  bool ready() const { return ready_; }
  ICamera3* camera() const { return camera_.get(); }
  IGeoEnvelope* scene() const { return scene_.get(); }

  void Render() {
    camera_->SetupProjection(scene_.get(), &origin_);
    camera_->ApplyModelView();
  }

 private:
  test_support::ScratchRegistry registry_;
  test_support::ScratchShaderCache shaderCache_;
  std::unique_ptr<vantacore::HeadlessContext> context_;
  ComPtr<ICamera3> camera_;
  ComPtr<IGeoEnvelope> scene_;
  WKSPointZ origin_{0, 0, 0};
  bool ready_ = false;
};

WKSPointZ Read(IGeoPoint* p) {
  WKSPointZ c{0, 0, 0};
  if (p) {
    p->QueryCoords(&c.X, &c.Y);
    p->GetZ(&c.Z);
  }
  return c;
}

// The calls of a perspective frame, with the numbers the camera computes.
std::function<void()> BarePerspectiveFrame(ICamera3* camera, IGeoEnvelope* scene) {
  double n = 1, f = 1, fovy = 0, aspect = 0;
  camera->ComputeClippingPlanes(scene, &n, &f, &fovy, &aspect);
  ComPtr<IGeoPoint> observer, target;
  ComPtr<IGeoVector3D> up;
  camera->GetObserver(observer.put());
  camera->GetTarget(target.put());
  camera->GetUpDirection(up.put());
  const WKSPointZ eye = Read(observer.get()), centre = Read(target.get());
  WKSPointZ u{0, 0, 1};
  if (up) up->QueryComponents(&u.X, &u.Y, &u.Z);
  return [=] {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovy, aspect, n, f);
    glViewport(0, 0, 1920, 1080);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.X, eye.Y, eye.Z, centre.X, centre.Y, centre.Z, u.X, u.Y, u.Z);
  };
}

// The calls of an orthographic frame (viewport set by the projection and again at the
// end of SetupProjection), with the camera's view box.
std::function<void()> BareOrthoFrame(ICamera3* camera) {
  ComPtr<IGeoEnvelope> d;
  camera->GetOrthoExtent(d.put());
  double xmin = 0, ymin = 0, xmax = 1, ymax = 1;
  if (d) d->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  return [=] {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, 1920, 1080);
    glOrtho(xmin, xmax, ymin, ymax, 0, 100.1);
    glTranslated(0, 0, -100);
    glViewport(0, 0, 1920, 1080);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  };
}

double NanosecondsPerCall(const std::function<void()>& call, int64_t iterations) {
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < iterations; ++i) call();
  glFinish();
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(stop - start).count() /
         static_cast<double>(iterations);
}

// The camera's frame under the benchmark's timer, then the bare calls as many times.
void RunCameraFrame(benchmark::State& state, LONG projectionType,
                    const std::function<std::function<void()>(Frame&)>& bare) {
  Frame frame(projectionType);
  if (!frame.ready()) return state.SkipWithError("no headless context or camera");
  frame.Render();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame.Render();
  glFinish();
  const auto stop = std::chrono::steady_clock::now();
  const double cameraNs = std::chrono::duration<double, std::nano>(stop - start).count() /
                          static_cast<double>(state.iterations());
  const double bareNs = NanosecondsPerCall(bare(frame), state.iterations());
  state.counters["bare_gl_ns"] = bareNs;
  state.counters["ratio_to_bare_gl"] = bareNs > 0 ? cameraNs / bareNs : 0;
}

void RunBareFrame(benchmark::State& state, LONG projectionType,
                  const std::function<std::function<void()>(Frame&)>& bare) {
  Frame frame(projectionType);
  if (!frame.ready()) return state.SkipWithError("no headless context or camera");
  const std::function<void()> call = bare(frame);
  for (auto _ : state) call();
}

std::function<void()> PerspectiveCalls(Frame& f) {
  return BarePerspectiveFrame(f.camera(), f.scene());
}
std::function<void()> OrthoCalls(Frame& f) {
  f.Render();  // fits the displayed extent the bare calls use
  return BareOrthoFrame(f.camera());
}

void BM_PerspectiveFrame(benchmark::State& state) {
  RunCameraFrame(state, CameraProjectionPerspective, PerspectiveCalls);
}
void BM_BareGlPerspectiveFrame(benchmark::State& state) {
  RunBareFrame(state, CameraProjectionPerspective, PerspectiveCalls);
}
void BM_OrthoFrame(benchmark::State& state) {
  RunCameraFrame(state, CameraProjectionOrtho, OrthoCalls);
}
void BM_BareGlOrthoFrame(benchmark::State& state) {
  RunBareFrame(state, CameraProjectionOrtho, OrthoCalls);
}

}  // namespace

BENCHMARK(BM_PerspectiveFrame);
BENCHMARK(BM_BareGlPerspectiveFrame);
BENCHMARK(BM_OrthoFrame);
BENCHMARK(BM_BareGlOrthoFrame);
