// What the benchmark programs share beyond tests/support (scratch registry, geometry
// objects, the camera from the static library's class factory): the benchmarks' scene and
// a camera framing it. Header only; benchmarks print figures, so nothing here checks
// results (an object that cannot be made is empty, and the benchmark skips).
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/interfaces/camera.h"
#include "support/camera_factory.h"
#include "support/geometry.h"
#include "support/scratch_dir.h"

namespace bench {

// The scene the camera benchmarks look at, 1000 x 1000 x 100, on a 1920 x 1080 viewport.
inline ComPtr<IGeoEnvelope> SceneBox() {
  return test_support::MakeEnvelope(0, 0, 0, 1000, 1000, 100);
}
inline constexpr LONG kViewportWidth = 1920;
inline constexpr LONG kViewportHeight = 1080;

// The default view of the scene in the given projection.
inline void FrameScene(ICamera3* camera, IGeoEnvelope* scene, LONG projection) {
  camera->SetViewport(0, 0, kViewportWidth, kViewportHeight);
  camera->SetProjectionType(projection);
  camera->ZoomToExtent(scene);
}

// A camera framing the scene, with its settings in a scratch registry while it lives.
class SceneCamera {
 public:
  explicit SceneCamera(LONG projection = CameraProjectionPerspective)
      : registry_("stratix-bench"), camera_(test_support::NewCamera()) {
    ComPtr<IGeoEnvelope> scene = SceneBox();
    if (camera_ && scene) FrameScene(camera_.get(), scene.get(), projection);
  }
  ICamera3* get() const { return camera_.get(); }

 private:
  test_support::ScratchRegistry registry_;  // made first, so the camera reads its settings from it
  ComPtr<ICamera3> camera_;
};

}  // namespace bench
