// One frame's camera set-up on the headless context, four ways:
// - perspective: observer and target moved along an orbit, clipping planes fitted to the
//   scene box, projection and model-view matrices loaded. Stratix through ICamera3
//   (SetObserver, SetTarget, SetupProjection, ApplyModelView); bare GL/GLU and glm with the
//   same fit (the library's own arithmetic) and gluPerspective + gluLookAt or glm's
//   perspective + lookAt loaded with glLoadMatrixd; VTK with vtkCamera, the renderer's
//   ResetCameraClippingRange and GetCompositeProjectionTransformMatrix.
// - orthographic top view: Stratix's SetupProjection + ApplyModelView against the same
//   view box fitted to the viewport and loaded with glOrtho, or built with glm's ortho.
#include "peers_support.h"

#include "../allocation_count.h"
#include "camera/camera_gl_clipping.h"
#include "camera/camera_math.h"
#include "camera/camera_settings.h"
#include "camera/ortho_math.h"
#include "support/geometry.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <array>

namespace {

using namespace peers;
using stratix::camera_gl::BoxDepthRange;
using stratix::camera_gl::ClippingPlanes;
using stratix::camera_gl::FitClippingPlanes;
using stratix::camera_gl::LineOfSight;

constexpr double kAspect = double(kWidth) / double(kHeight);
const double kVerticalFieldAngle =
    stratix::camera_math::VerticalFieldAngle(stratix::camera_math::kDefaultViewFieldAngle, kWidth,
                                             kHeight);
constexpr WKSPointZ kUp{0, 0, 1};

// The depth-buffer fit as the camera makes it, on plain numbers.
struct Fit {
  VARIANT_BOOL keep = VARIANT_FALSE;
  int16_t latch = 0;
  ClippingPlanes Planes(const WKSPointZ& eye, const WKSPointZ& centre) {
    WKSPointZ sight;
    if (!LineOfSight(eye, centre, sight))
      return stratix::camera_gl::DefaultClippingPlanes(stratix::kDefaultFarOverNearRatio);
    return FitClippingPlanes(BoxDepthRange(eye, sight, kScene.Min(), kScene.Max()),
                             {stratix::kDefaultFarOverNearRatio,
                              stratix::kDefaultMaximumNearDistance, keep, latch});
  }
};

void LoadColumns(GLenum mode, const double* columnMajor) {
  glMatrixMode(mode);
  glLoadMatrixd(columnMajor);
}

// ---- perspective ---------------------------------------------------------------------------

void BM_PerspectiveFrame_Stratix(benchmark::State& state) {
  ComPtr<ICamera3> camera = SceneCamera(CameraProjectionPerspective);
  ComPtr<IGeoPoint> observer = test_support::MakePoint(OrbitEye(0));
  ComPtr<IGeoPoint> target = test_support::MakePoint(SceneCentre());
  if (!camera || !observer || !target) return state.SkipWithError("no camera");
  IGeoEnvelope* scene = SceneEnvelope();
  WKSPointZ origin{0, 0, 0};
  const WKSPointZ centre = SceneCentre();
  int frame = 0;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const WKSPointZ eye = OrbitEye(frame++);
    observer->PutCoords(eye.X, eye.Y);
    observer->PutZ(eye.Z);
    camera->SetObserver(observer.get());
    target->PutCoords(centre.X, centre.Y);
    target->PutZ(centre.Z);
    camera->SetTarget(target.get());
    camera->SetupProjection(scene, &origin);
    benchmark::DoNotOptimize(camera->ApplyModelView());
  }
  glFinish();
  allocations.Report(state);
}
BENCHMARK(BM_PerspectiveFrame_Stratix);

void BM_PerspectiveFrame_BareGl(benchmark::State& state) {
  Fit fit;
  const WKSPointZ centre = SceneCentre();
  int frame = 0;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const WKSPointZ eye = OrbitEye(frame++);
    const ClippingPlanes planes = fit.Planes(eye, centre);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kVerticalFieldAngle, kAspect, planes.nearPlane, planes.farPlane);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.X, eye.Y, eye.Z, centre.X, centre.Y, centre.Z, kUp.X, kUp.Y, kUp.Z);
  }
  glFinish();
  allocations.Report(state);
}
BENCHMARK(BM_PerspectiveFrame_BareGl);

void BM_PerspectiveFrame_Glm(benchmark::State& state) {
  Fit fit;
  const WKSPointZ centre = SceneCentre();
  const glm::dvec3 c(centre.X, centre.Y, centre.Z), up(kUp.X, kUp.Y, kUp.Z);
  int frame = 0;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const WKSPointZ eye = OrbitEye(frame++);
    const ClippingPlanes planes = fit.Planes(eye, centre);
    const glm::dmat4 projection = glm::perspective(glm::radians(kVerticalFieldAngle), kAspect,
                                                   planes.nearPlane, planes.farPlane);
    const glm::dmat4 view = glm::lookAt(glm::dvec3(eye.X, eye.Y, eye.Z), c, up);
    LoadColumns(GL_PROJECTION, glm::value_ptr(projection));
    glViewport(0, 0, kWidth, kHeight);
    LoadColumns(GL_MODELVIEW, glm::value_ptr(view));
  }
  glFinish();
  allocations.Report(state);
}
BENCHMARK(BM_PerspectiveFrame_Glm);

// VTK's matrices are row-major: transposed into OpenGL's column order.
void LoadRows(GLenum mode, vtkMatrix4x4* m) {
  std::array<double, 16> columns;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) columns[c * 4 + r] = m->GetElement(r, c);
  LoadColumns(mode, columns.data());
}

void BM_PerspectiveFrame_Vtk(benchmark::State& state) {
  vtkNew<vtkCamera> camera;
  vtkNew<vtkRenderer> renderer;
  renderer->SetActiveCamera(camera);
  camera->SetViewAngle(kVerticalFieldAngle);
  camera->SetViewUp(kUp.X, kUp.Y, kUp.Z);
  const double bounds[6] = {kScene.xmin, kScene.xmax, kScene.ymin, kScene.ymax, kScene.zmin,
                            kScene.zmax};
  const WKSPointZ centre = SceneCentre();
  int frame = 0;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const WKSPointZ eye = OrbitEye(frame++);
    camera->SetPosition(eye.X, eye.Y, eye.Z);
    camera->SetFocalPoint(centre.X, centre.Y, centre.Z);
    renderer->ResetCameraClippingRange(bounds);
    LoadRows(GL_PROJECTION, camera->GetCompositeProjectionTransformMatrix(kAspect, -1, 1));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  glFinish();
  allocations.Report(state);
}
BENCHMARK(BM_PerspectiveFrame_Vtk);

// ---- orthographic top view -------------------------------------------------------------------

void BM_OrthoFrame_Stratix(benchmark::State& state) {
  ComPtr<ICamera3> camera = SceneCamera(CameraProjectionOrtho);
  if (!camera) return state.SkipWithError("no camera");
  IGeoEnvelope* scene = SceneEnvelope();
  WKSPointZ origin{0, 0, 0};
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    camera->SetupProjection(scene, &origin);
    benchmark::DoNotOptimize(camera->ApplyModelView());
  }
  glFinish();
  allocations.Report(state);
}
BENCHMARK(BM_OrthoFrame_Stratix);

// The calls the camera makes (it sets the viewport before glOrtho and again at the end of
// the projection), with the view box the camera shows, computed by hand: the scene's
// rectangle zoomed about its centre and moved by the pan (zoom 1 and no pan here, as the
// camera has them), widened to the viewport's aspect, depth measured down from the
// scene's top.
struct OrthoView {
  double zoom = 1, panX = 0, panY = 0;
};

BoundingBox OrthoBox(const OrthoView& view) {
  const double cx = (kScene.xmin + kScene.xmax) / 2, cy = (kScene.ymin + kScene.ymax) / 2;
  const double hw = (kScene.xmax - kScene.xmin) / 2 * view.zoom;
  const double hh = (kScene.ymax - kScene.ymin) / 2 * view.zoom;
  const BoundingBox zoomed{cx - hw + view.panX, cy - hh + view.panY, 0,
                           cx + hw + view.panX, cy + hh + view.panY, 0};
  BoundingBox box = stratix::ortho_math::FitToViewport(zoomed, kWidth, kHeight);
  box.zmin = 0;
  box.zmax = stratix::ortho_math::ViewBoxDepth(kScene.zmin, kScene.zmax);
  return box;
}

void BM_OrthoFrame_BareGl(benchmark::State& state) {
  OrthoView view;
  benchmark::DoNotOptimize(view);
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const BoundingBox b = OrthoBox(view);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, kWidth, kHeight);
    glOrtho(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
    glTranslated(0, 0, -kScene.zmax);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  glFinish();
  allocations.Report(state);
}
BENCHMARK(BM_OrthoFrame_BareGl);

void BM_OrthoFrame_Glm(benchmark::State& state) {
  OrthoView view;
  benchmark::DoNotOptimize(view);
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    const BoundingBox b = OrthoBox(view);
    const glm::dmat4 projection =
        glm::translate(glm::ortho(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax),
                       glm::dvec3(0, 0, -kScene.zmax));
    LoadColumns(GL_PROJECTION, glm::value_ptr(projection));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  glFinish();
  allocations.Report(state);
}
BENCHMARK(BM_OrthoFrame_Glm);

}  // namespace
