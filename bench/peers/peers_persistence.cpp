// A camera's state stored and taken back: Stratix's IPersistStream Save into a memory
// stream and Load into a second camera (a perspective camera, and an orthographic one
// whose stream carries the base extent's object record), against VTK's camera state
// copied through its getters into bytes and back through its setters.
#include "peers_support.h"

#include "../allocation_count.h"
#include "platform/memstream.h"

#include <benchmark/benchmark.h>
#include <vtkCamera.h>
#include <vtkNew.h>

#include <cstring>

namespace {

using namespace peers;

void Rewind(IStream* stream) { stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr); }

void RunSaveLoad(benchmark::State& state, LONG projection) {
  ComPtr<IPersistStream> source = com_query<IPersistStream>(SceneCamera(projection).get());
  ComPtr<IPersistStream> target =
      com_query<IPersistStream>(SceneCamera(CameraProjectionPerspective).get());
  ComPtr<IStream> stream;
  if (!source || !target || FAILED(CreateMemoryStream(stream.put())))
    return state.SkipWithError("no cameras or stream");
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    Rewind(stream.get());
    source->Save(stream.get(), TRUE);
    Rewind(stream.get());
    benchmark::DoNotOptimize(target->Load(stream.get()));
  }
  allocations.Report(state);
}

void BM_SaveLoad_Stratix(benchmark::State& state) {
  RunSaveLoad(state, CameraProjectionPerspective);
}
BENCHMARK(BM_SaveLoad_Stratix);

void BM_SaveLoad_StratixOrtho(benchmark::State& state) { RunSaveLoad(state, CameraProjectionOrtho); }
BENCHMARK(BM_SaveLoad_StratixOrtho);

// What a VTK application keeps of a camera: position, focal point, view up, view angle,
// clipping range, parallel scale and projection, window centre, eye angle.
struct VtkCameraBytes {
  unsigned char bytes[18 * sizeof(double) + sizeof(int)];
};

void BM_SaveLoad_VtkGetters(benchmark::State& state) {
  vtkNew<vtkCamera> source, target;
  source->SetPosition(-500, -500, 600);
  source->SetFocalPoint(500, 500, 50);
  source->SetViewUp(0, 0, 1);
  source->SetClippingRange(10, 5000);
  VtkCameraBytes saved;
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) {
    double v[18];
    source->GetPosition(&v[0]);
    source->GetFocalPoint(&v[3]);
    source->GetViewUp(&v[6]);
    v[9] = source->GetViewAngle();
    source->GetClippingRange(&v[10]);
    v[12] = source->GetParallelScale();
    source->GetWindowCenter(&v[13]);
    v[15] = source->GetEyeAngle();
    v[16] = source->GetFocalDisk();
    v[17] = source->GetThickness();
    const int parallel = source->GetParallelProjection();
    std::memcpy(saved.bytes, v, sizeof v);
    std::memcpy(saved.bytes + sizeof v, &parallel, sizeof parallel);
    benchmark::DoNotOptimize(saved);

    double w[18];
    int parallelRead = 0;
    std::memcpy(w, saved.bytes, sizeof w);
    std::memcpy(&parallelRead, saved.bytes + sizeof w, sizeof parallelRead);
    target->SetPosition(&w[0]);
    target->SetFocalPoint(&w[3]);
    target->SetViewUp(&w[6]);
    target->SetViewAngle(w[9]);
    target->SetClippingRange(&w[10]);
    target->SetParallelScale(w[12]);
    target->SetWindowCenter(w[13], w[14]);
    target->SetEyeAngle(w[15]);
    target->SetFocalDisk(w[16]);
    target->SetThickness(w[17]);
    target->SetParallelProjection(parallelRead);
  }
  allocations.Report(state);
}
BENCHMARK(BM_SaveLoad_VtkGetters);

}  // namespace
