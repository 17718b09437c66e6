// A pick ray through a pixel of the perspective view: Stratix's GetRay (a new ray object
// with origin and direction) against two gluUnProject calls (the pixel at depth 0 and 1)
// and two glm::unProject calls on the camera's own matrices.
#include "peers_support.h"

#include "../allocation_count.h"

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
  LONG Next() { return x_ = (x_ + 7) % kWidth; }

 private:
  LONG x_ = 0;
};

// The matrices and viewport OpenGL holds after the camera's frame.
struct Matrices {
  GLdouble modelView[16], projection[16];
  GLint viewport[4];
};

bool CameraMatrices(Matrices& m) {
  ComPtr<ICamera3> camera = SceneCamera(CameraProjectionPerspective);
  if (!camera) return false;
  WKSPointZ origin{0, 0, 0};
  camera->SetupProjection(SceneEnvelope(), &origin);
  camera->ApplyModelView();
  glGetDoublev(GL_MODELVIEW_MATRIX, m.modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, m.projection);
  glGetIntegerv(GL_VIEWPORT, m.viewport);
  return glGetError() == GL_NO_ERROR;
}

void BM_GetRay_Stratix(benchmark::State& state) {
  ComPtr<ICamera3> camera = SceneCamera(CameraProjectionPerspective);
  if (!camera) return state.SkipWithError("no camera");
  Columns columns;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    ComPtr<IGeoRay> ray;
    benchmark::DoNotOptimize(camera->GetRay(columns.Next(), kRow, ray.put()));
  }
  allocations.Report(state);
}
BENCHMARK(BM_GetRay_Stratix);

void BM_GetRay_Glu(benchmark::State& state) {
  Matrices m;
  if (!CameraMatrices(m)) return state.SkipWithError("no matrices");
  Columns columns;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const double x = columns.Next(), y = kHeight - kRow;
    GLdouble near[3], far[3];
    gluUnProject(x, y, 0, m.modelView, m.projection, m.viewport, &near[0], &near[1], &near[2]);
    gluUnProject(x, y, 1, m.modelView, m.projection, m.viewport, &far[0], &far[1], &far[2]);
    benchmark::DoNotOptimize(near);
    benchmark::DoNotOptimize(far);
  }
  allocations.Report(state);
}
BENCHMARK(BM_GetRay_Glu);

void BM_GetRay_Glm(benchmark::State& state) {
  Matrices m;
  if (!CameraMatrices(m)) return state.SkipWithError("no matrices");
  const glm::dmat4 modelView = glm::make_mat4(m.modelView);
  const glm::dmat4 projection = glm::make_mat4(m.projection);
  const glm::dvec4 viewport(m.viewport[0], m.viewport[1], m.viewport[2], m.viewport[3]);
  Columns columns;
  for (auto _ : state) {
    const double x = columns.Next(), y = kHeight - kRow;
    glm::dvec3 near = glm::unProject(glm::dvec3(x, y, 0), modelView, projection, viewport);
    glm::dvec3 far = glm::unProject(glm::dvec3(x, y, 1), modelView, projection, viewport);
    benchmark::DoNotOptimize(near);
    benchmark::DoNotOptimize(far);
  }
}
BENCHMARK(BM_GetRay_Glm);

}  // namespace
