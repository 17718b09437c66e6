// The camera's polar setters and getters on a defined camera: what a camera animation
// or an orbit tool calls for every frame.
#include "platform/com.h"
#include "stratix/host/obcore.h"
#include "stratix/interfaces/camera.h"
#include "stratix/interfaces/classes.h"
#include "stratix/module/entry_points.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A camera looking at a scene box from the default view, with its settings kept in a
// scratch registry directory for the benchmark's lifetime.
class DefinedCamera {
 public:
  DefinedCamera() {
    std::string pattern = (std::filesystem::temp_directory_path() / "camera-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      dir_ = pattern;
      setenv("STRATIX_REGISTRY_DIR", pattern.c_str(), 1);
    }
    ComPtr<IClassFactory> factory;
    DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void());
    if (factory) factory->CreateInstance(nullptr, IID_ICamera3, camera_.put_void());
    ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
    if (box && camera_) {
      box->PutCoords(0, 0, 1000, 1000);
      box->PutZMin(0);
      box->PutZMax(100);
      camera_->SetViewport(0, 0, 1920, 1080);
      camera_->ZoomToExtent(box.get());
    }
  }
  ~DefinedCamera() {
    camera_ = nullptr;
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  DefinedCamera(const DefinedCamera&) = delete;
  DefinedCamera& operator=(const DefinedCamera&) = delete;
  ICamera3* get() const { return camera_.get(); }

 private:
  std::filesystem::path dir_;
  ComPtr<ICamera3> camera_;
};

void BM_SetAzimuth(benchmark::State& state) {
  DefinedCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double azimuth = 0;
  for (auto _ : state) {
    azimuth = azimuth >= 359 ? 0 : azimuth + 1;
    benchmark::DoNotOptimize(camera.get()->SetAzimuth(azimuth));
  }
}
BENCHMARK(BM_SetAzimuth);

void BM_SetInclination(benchmark::State& state) {
  DefinedCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double inclination = -80;
  for (auto _ : state) {
    inclination = inclination >= 80 ? -80 : inclination + 1;
    benchmark::DoNotOptimize(camera.get()->SetInclination(inclination));
  }
}
BENCHMARK(BM_SetInclination);

void BM_GetAzimuth(benchmark::State& state) {
  DefinedCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double azimuth = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(camera.get()->GetAzimuth(&azimuth));
    benchmark::DoNotOptimize(azimuth);
  }
}
BENCHMARK(BM_GetAzimuth);

void BM_GetInclination(benchmark::State& state) {
  DefinedCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double inclination = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(camera.get()->GetInclination(&inclination));
    benchmark::DoNotOptimize(inclination);
  }
}
BENCHMARK(BM_GetInclination);

void BM_UpdateUpDirection(benchmark::State& state) {
  DefinedCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  camera.get()->SetRollAngle(15);
  for (auto _ : state) benchmark::DoNotOptimize(camera.get()->UpdateUpDirection());
}
BENCHMARK(BM_UpdateUpDirection);

// One animation frame: azimuth and inclination set, then the up direction follows.
void BM_PolarFrame(benchmark::State& state) {
  DefinedCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double step = 0;
  for (auto _ : state) {
    step = step >= 80 ? 0 : step + 0.5;
    camera.get()->SetAzimuth(step * 4);
    camera.get()->SetInclination(step);
    benchmark::DoNotOptimize(camera.get()->UpdateUpDirection());
  }
}
BENCHMARK(BM_PolarFrame);

}  // namespace
