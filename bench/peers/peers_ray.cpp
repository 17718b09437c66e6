// A pick ray through a pixel of the perspective view: Stratix's GetRay (a new ray object
// with origin and direction) against two gluUnProject calls (the pixel at depth 0 and 1)
// and two glm::unProject calls on the camera's own matrices.
#include "peers_support.h"
#include "peers_workload.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

using namespace peers;

constexpr LONG kRow = 540;

// Pixel columns stepping across the viewport.
class Columns {
 public:
  // The step of 7 shares no factor with 1920, so all 1920 columns come up before one repeats: 7,
  // 14 and so on to 1918, then 1925 % 1920 = 5.
  LONG Next() { return x_ = (x_ + 7) % kWidth; }

 private:
  LONG x_ = 0;
};

// The matrices and viewport OpenGL holds after the camera's frame.
struct Matrices {
  GLdouble modelView[16] = {}, projection[16] = {};
  GLint viewport[4] = {};
  bool ok = false;

  // Needs the context of SetUp to be current. The camera loads its matrices into OpenGL first and
  // they are read back once, so the steps measure unprojection alone. Without a camera ok stays
  // false and the workload is skipped.
  Matrices() {
    ComPtr<ICamera3> camera = SceneCamera(CameraProjectionPerspective);
    if (!camera) return;
    WKSPointZ origin{0, 0, 0};
    camera->SetupProjection(SceneEnvelope(), &origin);
    camera->ApplyModelView();
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    ok = glGetError() == GL_NO_ERROR;
  }
};

class RayStratix final : public Workload {
 public:
  const char* Missing() const override { return camera_ ? nullptr : "no camera"; }
  void Step() override {
    ComPtr<IGeoRay> ray;
    // The ray is released at the end of each step, so the time covers its creation and its
    // release.
    benchmark::DoNotOptimize(camera_->GetRay(columns_.Next(), kRow, ray.put()));
  }

 private:
  ComPtr<ICamera3> camera_ = SceneCamera(CameraProjectionPerspective);
  Columns columns_;
};

class RayGlu final : public Workload {
 public:
  const char* Missing() const override { return m_.ok ? nullptr : "no matrices"; }
  void Step() override {
    // OpenGL's window y grows upwards from the bottom edge, so the row is flipped: 1080 - 540 =
    // 540.
    const double x = columns_.Next(), y = kHeight - kRow;
    GLdouble near[3], far[3];
    // Depth 0 gives the point on the near plane and depth 1 the one on the far plane; the two
    // points define the ray.
    gluUnProject(x, y, 0, m_.modelView, m_.projection, m_.viewport, &near[0], &near[1], &near[2]);
    gluUnProject(x, y, 1, m_.modelView, m_.projection, m_.viewport, &far[0], &far[1], &far[2]);
    benchmark::DoNotOptimize(near);
    benchmark::DoNotOptimize(far);
  }

 private:
  Matrices m_;
  Columns columns_;
};

class RayGlm final : public Workload {
 public:
  const char* Missing() const override { return m_.ok ? nullptr : "no matrices"; }
  void Step() override {
    const double x = columns_.Next(), y = kHeight - kRow;
    glm::dvec3 near = glm::unProject(glm::dvec3(x, y, 0), modelView_, projection_, viewport_);
    glm::dvec3 far = glm::unProject(glm::dvec3(x, y, 1), modelView_, projection_, viewport_);
    benchmark::DoNotOptimize(near);
    benchmark::DoNotOptimize(far);
  }

 private:
  Matrices m_;
  // Members are initialised in declaration order, so m_ must stay above the copies made from it.
  // Both sides store matrices by columns, so no transpose is needed.
  glm::dmat4 modelView_ = glm::make_mat4(m_.modelView);
  glm::dmat4 projection_ = glm::make_mat4(m_.projection);
  glm::dvec4 viewport_{m_.viewport[0], m_.viewport[1], m_.viewport[2], m_.viewport[3]};
  Columns columns_;
};

}  // namespace

BENCHMARK(Alone<RayStratix>)->Name("BM_GetRay_Stratix");
BENCHMARK(Alone<RayGlu>)->Name("BM_GetRay_Glu");
BENCHMARK(Alone<RayGlm>)->Name("BM_GetRay_Glm");
// RatioReporter finds a pair by this exact name; under another name its row reads "not measured".
BENCHMARK(Paired<RayStratix, RayGlu>)->Name("BM_Pair_GetRay_Glu");
BENCHMARK(Paired<RayStratix, RayGlm>)->Name("BM_Pair_GetRay_Glm");
