// One frame's camera set-up on the headless context, four ways:
// - perspective: observer and target moved along an orbit, clipping planes fitted to the
//   scene box, projection and model-view matrices loaded. Stratix through ICamera3
//   (SetObserver, SetTarget, SetupProjection, ApplyModelView); bare GL/GLU and glm with the
//   same fit (the library's own arithmetic) and gluPerspective + gluLookAt or glm's
//   perspective + lookAt loaded with glLoadMatrixd; VTK with vtkCamera, the renderer's
//   ResetCameraClippingRange and GetCompositeProjectionTransformMatrix.
// - orthographic top view: Stratix's SetupProjection + ApplyModelView against the same
//   view box computed by hand and loaded with glOrtho, or built with glm's ortho.
#include "peers_support.h"
#include "peers_workload.h"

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

// A frame on the context; what it queued is waited for at the end.
class GlWorkload : public Workload {
 public:
  void Finish() override { glFinish(); }
};

// ---- perspective ---------------------------------------------------------------------------

class PerspectiveStratix final : public GlWorkload {
 public:
  const char* Missing() const override {
    return camera_ && observer_ && target_ ? nullptr : "no camera";
  }
  void Step() override {
    const WKSPointZ eye = OrbitEye(frame_++);
    observer_->PutCoords(eye.X, eye.Y);
    observer_->PutZ(eye.Z);
    camera_->SetObserver(observer_.get());
    target_->PutCoords(centre_.X, centre_.Y);
    target_->PutZ(centre_.Z);
    camera_->SetTarget(target_.get());
    camera_->SetupProjection(SceneEnvelope(), &origin_);
    benchmark::DoNotOptimize(camera_->ApplyModelView());
  }

 private:
  ComPtr<ICamera3> camera_ = SceneCamera(CameraProjectionPerspective);
  ComPtr<IGeoPoint> observer_ = test_support::MakePoint(OrbitEye(0));
  ComPtr<IGeoPoint> target_ = test_support::MakePoint(SceneCentre());
  WKSPointZ origin_{0, 0, 0};
  WKSPointZ centre_ = SceneCentre();
  int frame_ = 0;
};

class PerspectiveBareGl final : public GlWorkload {
 public:
  void Step() override {
    const WKSPointZ eye = OrbitEye(frame_++);
    const ClippingPlanes planes = fit_.Planes(eye, centre_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kVerticalFieldAngle, kAspect, planes.nearPlane, planes.farPlane);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.X, eye.Y, eye.Z, centre_.X, centre_.Y, centre_.Z, kUp.X, kUp.Y, kUp.Z);
  }

 private:
  Fit fit_;
  WKSPointZ centre_ = SceneCentre();
  int frame_ = 0;
};

class PerspectiveGlm final : public GlWorkload {
 public:
  void Step() override {
    const WKSPointZ eye = OrbitEye(frame_++);
    const ClippingPlanes planes = fit_.Planes(eye, centre_);
    const glm::dmat4 projection = glm::perspective(glm::radians(kVerticalFieldAngle), kAspect,
                                                   planes.nearPlane, planes.farPlane);
    const glm::dmat4 view = glm::lookAt(glm::dvec3(eye.X, eye.Y, eye.Z), c_, up_);
    LoadColumns(GL_PROJECTION, glm::value_ptr(projection));
    glViewport(0, 0, kWidth, kHeight);
    LoadColumns(GL_MODELVIEW, glm::value_ptr(view));
  }

 private:
  Fit fit_;
  WKSPointZ centre_ = SceneCentre();
  glm::dvec3 c_{centre_.X, centre_.Y, centre_.Z}, up_{kUp.X, kUp.Y, kUp.Z};
  int frame_ = 0;
};

// VTK's matrices are row-major: transposed into OpenGL's column order.
void LoadRows(GLenum mode, vtkMatrix4x4* m) {
  std::array<double, 16> columns;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) columns[c * 4 + r] = m->GetElement(r, c);
  LoadColumns(mode, columns.data());
}

class PerspectiveVtk final : public GlWorkload {
 public:
  PerspectiveVtk() {
    renderer_->SetActiveCamera(camera_);
    camera_->SetViewAngle(kVerticalFieldAngle);
    camera_->SetViewUp(kUp.X, kUp.Y, kUp.Z);
  }
  void Step() override {
    const WKSPointZ eye = OrbitEye(frame_++);
    camera_->SetPosition(eye.X, eye.Y, eye.Z);
    camera_->SetFocalPoint(centre_.X, centre_.Y, centre_.Z);
    renderer_->ResetCameraClippingRange(bounds_);
    LoadRows(GL_PROJECTION, camera_->GetCompositeProjectionTransformMatrix(kAspect, -1, 1));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

 private:
  vtkNew<vtkCamera> camera_;
  vtkNew<vtkRenderer> renderer_;
  double bounds_[6] = {kScene.xmin, kScene.xmax, kScene.ymin, kScene.ymax, kScene.zmin, kScene.zmax};
  WKSPointZ centre_ = SceneCentre();
  int frame_ = 0;
};

// ---- orthographic top view -------------------------------------------------------------------

class OrthoStratix final : public GlWorkload {
 public:
  const char* Missing() const override { return camera_ ? nullptr : "no camera"; }
  void Step() override {
    camera_->SetupProjection(SceneEnvelope(), &origin_);
    benchmark::DoNotOptimize(camera_->ApplyModelView());
  }

 private:
  ComPtr<ICamera3> camera_ = SceneCamera(CameraProjectionOrtho);
  WKSPointZ origin_{0, 0, 0};
};

// The view box the camera shows, computed by hand: the scene's rectangle zoomed about its
// centre and moved by the pan (zoom 1 and no pan, as the camera has them), widened to the
// viewport's aspect, depth measured down from the scene's top.
struct OrthoView {
  double zoom = 1, panX = 0, panY = 0;

  BoundingBox Box() const {
    const double cx = (kScene.xmin + kScene.xmax) / 2, cy = (kScene.ymin + kScene.ymax) / 2;
    const double hw = (kScene.xmax - kScene.xmin) / 2 * zoom;
    const double hh = (kScene.ymax - kScene.ymin) / 2 * zoom;
    const BoundingBox zoomed{cx - hw + panX, cy - hh + panY, 0, cx + hw + panX, cy + hh + panY, 0};
    BoundingBox box = stratix::ortho_math::FitToViewport(zoomed, kWidth, kHeight);
    box.zmin = 0;
    box.zmax = stratix::ortho_math::ViewBoxDepth(kScene.zmin, kScene.zmax);
    return box;
  }
};

// The calls the camera makes (it sets the viewport before glOrtho and again at the end of
// the projection), with that box.
class OrthoBareGl final : public GlWorkload {
 public:
  OrthoBareGl() { benchmark::DoNotOptimize(view_); }
  void Step() override {
    const BoundingBox b = view_.Box();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, kWidth, kHeight);
    glOrtho(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
    glTranslated(0, 0, -kScene.zmax);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

 private:
  OrthoView view_;
};

class OrthoGlm final : public GlWorkload {
 public:
  OrthoGlm() { benchmark::DoNotOptimize(view_); }
  void Step() override {
    const BoundingBox b = view_.Box();
    const glm::dmat4 projection =
        glm::translate(glm::ortho(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax),
                       glm::dvec3(0, 0, -kScene.zmax));
    LoadColumns(GL_PROJECTION, glm::value_ptr(projection));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

 private:
  OrthoView view_;
};

}  // namespace

BENCHMARK(Alone<PerspectiveStratix>)->Name("BM_PerspectiveFrame_Stratix");
BENCHMARK(Alone<PerspectiveBareGl>)->Name("BM_PerspectiveFrame_BareGl");
BENCHMARK(Alone<PerspectiveGlm>)->Name("BM_PerspectiveFrame_Glm");
BENCHMARK(Alone<PerspectiveVtk>)->Name("BM_PerspectiveFrame_Vtk");
BENCHMARK(Alone<OrthoStratix>)->Name("BM_OrthoFrame_Stratix");
BENCHMARK(Alone<OrthoBareGl>)->Name("BM_OrthoFrame_BareGl");
BENCHMARK(Alone<OrthoGlm>)->Name("BM_OrthoFrame_Glm");

BENCHMARK(Paired<PerspectiveStratix, PerspectiveBareGl>)->Name("BM_Pair_PerspectiveFrame_BareGl");
BENCHMARK(Paired<PerspectiveStratix, PerspectiveGlm>)->Name("BM_Pair_PerspectiveFrame_Glm");
BENCHMARK(Paired<PerspectiveStratix, PerspectiveVtk>)->Name("BM_Pair_PerspectiveFrame_Vtk");
BENCHMARK(Paired<OrthoStratix, OrthoBareGl>)->Name("BM_Pair_OrthoFrame_BareGl");
BENCHMARK(Paired<OrthoStratix, OrthoGlm>)->Name("BM_Pair_OrthoFrame_Glm");
