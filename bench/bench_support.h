// What the benchmark programs share: a scratch registry for the camera's settings, geometry
// objects, and a camera from the static library's class factory framing the benchmarks'
// scene. Header only; benchmarks print figures, so nothing here checks results (an object
// that cannot be made is empty, and the benchmark skips).
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "obcore/obcore.h"
#include "stratix/host/wkspointz.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "library/entry_points.h"
#include "support/scratch_dir.h"

namespace bench {

using test_support::ScratchRegistry;
using test_support::ScratchShaderCache;

inline ComPtr<IGeoPoint> MakePoint(const WKSPointZ& p) {
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  if (point) {
    point->PutCoords(p.X, p.Y);
    point->PutZ(p.Z);
  }
  return point;
}

inline ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double zmin, double xmax,
                                         double ymax, double zmax) {
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  if (envelope) {
    envelope->PutCoords(xmin, ymin, xmax, ymax);
    envelope->PutZMin(zmin);
    envelope->PutZMax(zmax);
  }
  return envelope;
}

inline ComPtr<IClassFactory> CameraFactory() {
  ComPtr<IClassFactory> factory;
  DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void());
  return factory;
}

inline ComPtr<ICamera3> NewCamera() {
  ComPtr<ICamera3> camera;
  if (ComPtr<IClassFactory> factory = CameraFactory())
    factory->CreateInstance(nullptr, IID_ICamera3, camera.put_void());
  return camera;
}

// The scene the camera benchmarks look at, 1000 x 1000 x 100, on a 1920 x 1080 viewport.
inline ComPtr<IGeoEnvelope> SceneBox() { return MakeEnvelope(0, 0, 0, 1000, 1000, 100); }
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
      : registry_("stratix-bench"), camera_(NewCamera()) {
    ComPtr<IGeoEnvelope> scene = SceneBox();
    if (camera_ && scene) FrameScene(camera_.get(), scene.get(), projection);
  }
  ICamera3* get() const { return camera_.get(); }

 private:
  ScratchRegistry registry_;  // made first, so the camera reads its settings from it
  ComPtr<ICamera3> camera_;
};

}  // namespace bench
