/*
 * Holds the one environment that the workloads share and builds cameras and orbit positions from
 * the fixed scene box. SetUp must succeed before a workload asks for a camera, because SceneCamera
 * frames the envelope made there. TearDown ends that period, and SceneEnvelope returns null after
 * it.
 */
#include "peers_support.h"

#include "library/entry_points.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/classes.h"
#include "support/camera_factory.h"
#include "support/geometry.h"
#include "support/scratch_dir.h"
#include "vantacore/headless_context.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace peers {

namespace {

// Members are destroyed in reverse order, so the context goes before the scratch shader cache and
// registry.
struct Environment {
  test_support::ScratchRegistry registry{"peers-bench"};
  test_support::ScratchShaderCache shaderCache{"peers-bench-shader-cache"};
  vantacore::HeadlessContext context{64, 64};
  ComPtr<IGeoEnvelope> scene;
};

std::unique_ptr<Environment>& Current() {
  static std::unique_ptr<Environment> environment;
  return environment;
}

}  // namespace

bool SetUp() {
  auto& environment = Current();
  environment = std::make_unique<Environment>();
  if (!environment->registry.ok() || !environment->shaderCache.ok() || !environment->context.ok())
    return false;
  ObRegisterClassProvider(&DllGetClassObject);
  environment->scene = test_support::MakeEnvelope(kScene);
  return bool(environment->scene);
}

void TearDown() {
  if (!Current()) return;
  // The envelope is released while its class provider is still registered.
  Current()->scene = nullptr;
  ObUnregisterClassProvider(&DllGetClassObject);
  Current().reset();
}

IGeoEnvelope* SceneEnvelope() { return Current() ? Current()->scene.get() : nullptr; }

ComPtr<ICamera3> SceneCamera(LONG projection) {
  ComPtr<ICamera3> camera = test_support::NewCamera();
  if (!camera) return camera;
  camera->SetViewport(0, 0, kWidth, kHeight);
  camera->SetProjectionType(projection);
  camera->ZoomToExtent(SceneEnvelope());
  return camera;
}

WKSPointZ SceneCentre() { return kScene.Centre(); }

WKSPointZ OrbitEye(int frame) {
  // Frame 16 of 64 is a quarter turn, 1500 along +Y from the centre; frame 64 wraps to frame 0.
  const double a = 2 * std::numbers::pi * (frame % kOrbitFrames) / kOrbitFrames;
  const WKSPointZ c = SceneCentre();
  return {c.X + 1500 * std::cos(a), c.Y + 1500 * std::sin(a), c.Z + 600};
}

}  // namespace peers
