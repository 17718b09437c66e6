// Costs of the object base and the class factories: creating through an ordinary and a
// singleton factory, QueryInterface, and AddRef/Release pairs.
#include "bench_support.h"
#include "library/entry_points.h"
#include "module/singleton_class_factory.h"
#include "stratix/interfaces/classes.h"

#include <benchmark/benchmark.h>

PLATFORM_INTERFACE(IBenchProbe, IUnknown, "39876342-D132-4D7F-8086-912A3254CB04") {
  virtual LONG Probe() = 0;
};
PLATFORM_DECLARE_CLSID(BenchSingleton, "22A25FA3-C518-4775-8CA8-E875B6286B51")

namespace {

// A minimal singleton class: the machinery is what is measured.
class BenchSingleton final : public stratix::Unknown, public IBenchProbe {
 public:
  explicit BenchSingleton(IUnknown* outer) : Unknown(outer) {}
  STRATIX_DELEGATE_IUNKNOWN
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_BenchSingleton;
    return S_OK;
  }
  LONG Probe() override { return 1; }

 protected:
  IUnknown* FindInterface(REFIID iid) override {
    return iid == IID_IBenchProbe ? static_cast<IBenchProbe*>(this) : nullptr;
  }
};

using test_support::CameraFactory;

// DllGetClassObject itself, without the checks of the support library's CameraFactory.
void BM_GetClassObject(benchmark::State& state) {
  for (auto _ : state) {
    ComPtr<IClassFactory> factory;
    DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void());
    benchmark::DoNotOptimize(factory.get());
  }
}
BENCHMARK(BM_GetClassObject);

void BM_CreateCamera(benchmark::State& state) {
  ComPtr<IClassFactory> factory = CameraFactory();
  for (auto _ : state) {
    ComPtr<ICamera3> camera;
    factory->CreateInstance(nullptr, IID_ICamera3, camera.put_void());
    benchmark::DoNotOptimize(camera.get());
  }
}
BENCHMARK(BM_CreateCamera);

void BM_CreateSingleton(benchmark::State& state) {
  auto factory = ComPtr<IClassFactory>::adopt(new stratix::SingletonClassFactory<BenchSingleton>);
  for (auto _ : state) {
    ComPtr<IBenchProbe> probe;
    factory->CreateInstance(nullptr, IID_IBenchProbe, probe.put_void());
    benchmark::DoNotOptimize(probe.get());
  }
}
BENCHMARK(BM_CreateSingleton);

// The thread identifier that every singleton request looks up first.
void BM_CurrentThreadId(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GetCurrentThreadId());
}
BENCHMARK(BM_CurrentThreadId);

void BM_QueryInterface(benchmark::State& state) {
  ComPtr<ICamera3> camera;
  CameraFactory()->CreateInstance(nullptr, IID_ICamera3, camera.put_void());
  for (auto _ : state) {
    ComPtr<IPersistStream> persist = camera.query<IPersistStream>();
    benchmark::DoNotOptimize(persist.get());
  }
}
BENCHMARK(BM_QueryInterface);

void BM_QueryClassIdTearOff(benchmark::State& state) {
  ComPtr<ICamera3> camera;
  CameraFactory()->CreateInstance(nullptr, IID_ICamera3, camera.put_void());
  for (auto _ : state) {
    ComPtr<IClassID> classId = camera.query<IClassID>();
    benchmark::DoNotOptimize(classId.get());
  }
}
BENCHMARK(BM_QueryClassIdTearOff);

void BM_AddRefRelease(benchmark::State& state) {
  ComPtr<ICamera3> camera;
  CameraFactory()->CreateInstance(nullptr, IID_ICamera3, camera.put_void());
  for (auto _ : state) {
    ComPtr<ICamera3> copy(camera);  // AddRef, then Release at the end of the scope
    benchmark::DoNotOptimize(copy.get());
  }
}
BENCHMARK(BM_AddRefRelease);

}  // namespace
