// The camera's per-frame queries and navigation, and its persistence: pick rays, box
// culling, orbiting, and saving / loading a camera to and from a memory stream.
#include "bench_support.h"
#include "platform/memstream.h"

#include <benchmark/benchmark.h>

namespace {

using bench::SceneCamera;

void BM_GetRay(benchmark::State& state) {
  SceneCamera camera(static_cast<LONG>(state.range(0)));
  if (!camera.get()) return state.SkipWithError("no camera");
  LONG x = 0;
  for (auto _ : state) {
    x = (x + 7) % 1920;
    ComPtr<IGeoRay> ray;
    benchmark::DoNotOptimize(camera.get()->GetRay(x, 540, ray.put()));
  }
}
BENCHMARK(BM_GetRay)->Arg(CameraProjectionPerspective)->Arg(CameraProjectionOrtho);

// Culling the tiles of a 10 x 10 grid over the scene, one tile per iteration.
void BM_IsEnvelopeVisible(benchmark::State& state) {
  SceneCamera camera(static_cast<LONG>(state.range(0)));
  if (!camera.get()) return state.SkipWithError("no camera");
  ComPtr<IGeoEnvelope> tiles[100];
  for (int i = 0; i < 100; ++i) {
    const double x = (i % 10) * 100.0;
    const double y = (i / 10) * 100.0;
    tiles[i] = test_support::MakeEnvelope(x, y, 0, x + 100, y + 100, 50);
  }
  int i = 0;
  VARIANT_BOOL visible = VARIANT_FALSE;
  for (auto _ : state) {
    i = (i + 1) % 100;
    benchmark::DoNotOptimize(camera.get()->IsEnvelopeVisible(tiles[i].get(), &visible));
    benchmark::DoNotOptimize(visible);
  }
}
BENCHMARK(BM_IsEnvelopeVisible)->Arg(CameraProjectionPerspective)->Arg(CameraProjectionOrtho);

// An orbit tool's drag step: a small turn and tilt, free over the poles.
void BM_Orbit(benchmark::State& state) {
  SceneCamera camera;
  if (!camera.get()) return state.SkipWithError("no camera");
  for (auto _ : state) {
    benchmark::DoNotOptimize(camera.get()->Orbit(1.0, 1.5, 0.7, VARIANT_FALSE));
    benchmark::DoNotOptimize(camera.get()->Recalculate());
  }
}
BENCHMARK(BM_Orbit);

// An ortho camera: its stream carries the base extent's record.
void BM_Save(benchmark::State& state) {
  SceneCamera camera(CameraProjectionOrtho);
  ComPtr<IPersistStream> persist = camera.get() ? com_query<IPersistStream>(camera.get()) : nullptr;
  if (!persist) return state.SkipWithError("no camera");
  ComPtr<IStream> stream;
  if (FAILED(CreateMemoryStream(stream.put()))) return state.SkipWithError("no stream");
  for (auto _ : state) {
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    benchmark::DoNotOptimize(persist->Save(stream.get(), TRUE));
  }
}
BENCHMARK(BM_Save);

void BM_Load(benchmark::State& state) {
  SceneCamera source(CameraProjectionOrtho);
  SceneCamera target;
  ComPtr<IPersistStream> from = source.get() ? com_query<IPersistStream>(source.get()) : nullptr;
  ComPtr<IPersistStream> to = target.get() ? com_query<IPersistStream>(target.get()) : nullptr;
  ComPtr<IStream> stream;
  if (!from || !to || FAILED(CreateMemoryStream(stream.put())) ||
      FAILED(from->Save(stream.get(), TRUE)))
    return state.SkipWithError("no saved camera");
  for (auto _ : state) {
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    benchmark::DoNotOptimize(to->Load(stream.get()));
  }
}
BENCHMARK(BM_Load);

}  // namespace
