// The camera's polar setters and getters on a defined camera: what a camera animation
// or an orbit tool calls for every frame.
#include "bench_support.h"

#include <benchmark/benchmark.h>

namespace {

// A camera looking at the scene box from the default view.
using bench::SceneCamera;

void BM_SetAzimuth(benchmark::State& state) {
  SceneCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double azimuth = 0;
  for (auto _ : state) {
    azimuth = azimuth >= 359 ? 0 : azimuth + 1;
    benchmark::DoNotOptimize(camera.get()->SetAzimuth(azimuth));
  }
}
BENCHMARK(BM_SetAzimuth);

void BM_SetInclination(benchmark::State& state) {
  SceneCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double inclination = -80;
  for (auto _ : state) {
    inclination = inclination >= 80 ? -80 : inclination + 1;
    benchmark::DoNotOptimize(camera.get()->SetInclination(inclination));
  }
}
BENCHMARK(BM_SetInclination);

void BM_GetAzimuth(benchmark::State& state) {
  SceneCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double azimuth = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(camera.get()->GetAzimuth(&azimuth));
    benchmark::DoNotOptimize(azimuth);
  }
}
BENCHMARK(BM_GetAzimuth);

void BM_GetInclination(benchmark::State& state) {
  SceneCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  double inclination = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(camera.get()->GetInclination(&inclination));
    benchmark::DoNotOptimize(inclination);
  }
}
BENCHMARK(BM_GetInclination);

void BM_UpdateUpDirection(benchmark::State& state) {
  SceneCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  camera.get()->SetRollAngle(15);
  for (auto _ : state) benchmark::DoNotOptimize(camera.get()->UpdateUpDirection());
}
BENCHMARK(BM_UpdateUpDirection);

// One animation frame: azimuth and inclination set, then the up direction follows.
void BM_PolarFrame(benchmark::State& state) {
  SceneCamera camera;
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
