// A camera's state stored and taken back: Stratix's IPersistStream Save into a memory
// stream and Load into a second camera (a perspective camera, and an orthographic one
// whose stream carries the base extent's object record), against VTK's camera state
// copied through its getters into bytes and back through its setters.
#include "peers_support.h"
#include "peers_workload.h"

#include "platform/memstream.h"

#include <benchmark/benchmark.h>
#include <vtkCamera.h>
#include <vtkNew.h>

#include <cstring>

namespace {

using namespace peers;

template <LONG kProjection>
class SaveLoadStratix final : public Workload {
 public:
  SaveLoadStratix() { CreateMemoryStream(stream_.put()); }
  const char* Missing() const override {
    return source_ && target_ && stream_ ? nullptr : "no cameras or stream";
  }
  void Step() override {
    stream_->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    source_->Save(stream_.get(), TRUE);
    stream_->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    benchmark::DoNotOptimize(target_->Load(stream_.get()));
  }

 private:
  ComPtr<IPersistStream> source_ = com_query<IPersistStream>(SceneCamera(kProjection).get());
  ComPtr<IPersistStream> target_ =
      com_query<IPersistStream>(SceneCamera(CameraProjectionPerspective).get());
  ComPtr<IStream> stream_;
};

// What a VTK application keeps of a camera: position, focal point, view up, view angle,
// clipping range, parallel scale and projection, window centre, eye angle, focal disk,
// thickness.
class SaveLoadVtk final : public Workload {
 public:
  SaveLoadVtk() {
    source_->SetPosition(-500, -500, 600);
    source_->SetFocalPoint(500, 500, 50);
    source_->SetViewUp(0, 0, 1);
    source_->SetClippingRange(10, 5000);
  }
  void Step() override {
    double v[18];
    source_->GetPosition(&v[0]);
    source_->GetFocalPoint(&v[3]);
    source_->GetViewUp(&v[6]);
    v[9] = source_->GetViewAngle();
    source_->GetClippingRange(&v[10]);
    v[12] = source_->GetParallelScale();
    source_->GetWindowCenter(&v[13]);
    v[15] = source_->GetEyeAngle();
    v[16] = source_->GetFocalDisk();
    v[17] = source_->GetThickness();
    const int parallel = source_->GetParallelProjection();
    std::memcpy(bytes_, v, sizeof v);
    std::memcpy(bytes_ + sizeof v, &parallel, sizeof parallel);
    benchmark::DoNotOptimize(bytes_);

    double w[18];
    int parallelRead = 0;
    std::memcpy(w, bytes_, sizeof w);
    std::memcpy(&parallelRead, bytes_ + sizeof w, sizeof parallelRead);
    target_->SetPosition(&w[0]);
    target_->SetFocalPoint(&w[3]);
    target_->SetViewUp(&w[6]);
    target_->SetViewAngle(w[9]);
    target_->SetClippingRange(&w[10]);
    target_->SetParallelScale(w[12]);
    target_->SetWindowCenter(w[13], w[14]);
    target_->SetEyeAngle(w[15]);
    target_->SetFocalDisk(w[16]);
    target_->SetThickness(w[17]);
    target_->SetParallelProjection(parallelRead);
  }

 private:
  vtkNew<vtkCamera> source_, target_;
  unsigned char bytes_[18 * sizeof(double) + sizeof(int)];
};

}  // namespace

BENCHMARK(Alone<SaveLoadStratix<CameraProjectionPerspective>>)->Name("BM_SaveLoad_Stratix");
BENCHMARK(Alone<SaveLoadStratix<CameraProjectionOrtho>>)->Name("BM_SaveLoad_StratixOrtho");
BENCHMARK(Alone<SaveLoadVtk>)->Name("BM_SaveLoad_VtkGetters");
BENCHMARK(Paired<SaveLoadStratix<CameraProjectionPerspective>, SaveLoadVtk>)
    ->Name("BM_Pair_SaveLoad_VtkGetters");
BENCHMARK(Paired<SaveLoadStratix<CameraProjectionOrtho>, SaveLoadVtk>)
    ->Name("BM_Pair_SaveLoadOrtho_VtkGetters");
