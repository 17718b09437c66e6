// One frame's camera set-up on a real (headless) OpenGL context: SetupProjection and
// ApplyModelView in perspective and in the orthographic view, against the bare GL/GLU
// calls they issue with the same numbers. Each camera benchmark also reports the bare
// calls' time per frame and its own ratio to them (counters bare_gl_ns, ratio_to_bare_gl).
#include "platform/com.h"
#include "stratix/host/obcore.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/module/entry_points.h"
#include "vantacore/headless_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

std::filesystem::path MakeTempDir(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// A headless context, scratch registry and shader cache, and a camera framing a scene
// box on a 1920 x 1080 viewport.
class Frame {
 public:
  explicit Frame(LONG projectionType) {
    dir_ = MakeTempDir("camera-gl-bench");
    if (dir_.empty()) return;
    setenv("STRATIX_REGISTRY_DIR", dir_.c_str(), 1);
    setenv("MESA_SHADER_CACHE_DIR", (dir_ / "shader-cache").c_str(), 1);
    context_ = std::make_unique<vantacore::HeadlessContext>(64, 64);
    if (!context_->ok()) return;
    ComPtr<IClassFactory> factory;
    DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void());
    if (factory) factory->CreateInstance(nullptr, IID_ICamera3, camera_.put_void());
    scene_ = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
    if (!camera_ || !scene_) return;
    scene_->PutCoords(0, 0, 1000, 1000);
    scene_->PutZMin(0);
    scene_->PutZMax(100);
    camera_->SetProjectionType(projectionType);
    camera_->SetViewport(0, 0, 1920, 1080);
    camera_->ZoomToExtent(scene_.get());
    camera_->SetViewport(0, 0, 1920, 1080);
    ready_ = true;
  }
  ~Frame() {
    scene_ = nullptr;
    camera_ = nullptr;
    context_.reset();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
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
  std::filesystem::path dir_;
  std::unique_ptr<vantacore::HeadlessContext> context_;
  ComPtr<ICamera3> camera_;
  ComPtr<IGeoEnvelope> scene_;
  WKSPointZ origin_{0, 0, 0};
  bool ready_ = false;
};

struct Point3 {
  double x, y, z;
};

Point3 Read(IGeoPoint* p) {
  Point3 c{0, 0, 0};
  if (p) {
    p->QueryCoords(&c.x, &c.y);
    p->GetZ(&c.z);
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
  const Point3 eye = Read(observer.get()), centre = Read(target.get());
  Point3 u{0, 0, 1};
  if (up) up->QueryComponents(&u.x, &u.y, &u.z);
  return [=] {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovy, aspect, n, f);
    glViewport(0, 0, 1920, 1080);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, u.x, u.y, u.z);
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
