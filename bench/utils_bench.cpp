// The animation utilities:
// - CreateTrackFromPath for camera fly-throughs of 10^2, 10^4 and 10^6 vertices into a
//   reused track (counter ns_per_vertex): the look-ahead search resumes where the previous
//   vertex's stopped, so the cost per vertex stays flat as the path grows;
// - ReadViewPixels of the active viewer's window at 640 x 480 and 1920 x 1080 from the
//   current context, against a bare glReadPixels of the same size and format (counters
//   bare_us, ratio_to_bare).
// The host is the reference host's scene model; its model library offers the library's,
// the generic animation component's and the viewer core's classes to ObCreateInstance.
#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"
#include "support/scratch_dir.h"
#include "vantacore/headless_context.h"
#include "vistaro/content.h"
#include "vistaro/draw.h"
#include "vistaro/model.h"
#include "vistaro/track_options.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

test_support::ScratchRegistry registry("utils-bench");

// A winding climb: n vertices 2 units apart in the plane.
ComPtr<IGeoPointCollection> WindingPath(int n) {
  ComPtr<IGeoPointCollection> path = ObCreate<IGeoPointCollection>(CLSID_PolylineGeometry);
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  if (!path || !point) return {};
  double x = 0, y = 0, heading = 0;
  for (int i = 0; i < n; ++i) {
    heading += 0.05 * std::sin(i * 0.01);
    x += 2 * std::cos(heading);
    y += 2 * std::sin(heading);
    point->PutCoords(x, y);
    point->PutZ(100 + 20 * std::sin(i * 0.003));
    if (FAILED(path->AddPoint(point.get()))) return {};
  }
  return path;
}

void BM_CreateTrackFromPath(benchmark::State& state) {
  const int n = int(state.range(0));
  vistaro::SceneBuilder build;
  ComPtr<IHostViewer> viewer = build.Viewer(u"Main");
  ComPtr<IAnimationExtension> extension;
  com_query<IHostAnimationSupport>(build.scene())->GetAnimationExtension(extension.put());
  ComPtr<IKxAnimationEnvironment> environment;
  if (extension) extension->GetEnvironment(environment.put());
  ComPtr<IGeoPointCollection> path = WindingPath(n);
  ComPtr<ITrackFromPathOptions> options;
  vistaro::CreateTrackFromPathOptions(options.put());
  ComPtr<IKxAnimationUtilsImplPriv> utils =
      ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
  if (!viewer || !environment || !path || !options || !utils) {
    state.SkipWithError("the host cannot be made");
    return;
  }
  options->SetScene(build.scene());
  options->SetAnimationEnvironment(environment.get());
  options->SetAnimationType(ObCreate<IKxAnimationType>(CLSID_AnimationTypeCamera).get());
  options->SetPath(path.get());
  options->SetOrientationModes(2, 2, 2);
  options->SetRollFactor(0.5);
  options->SetReuseTrack(VARIANT_TRUE);  // every round refills the one track
  for (auto _ : state) {
    if (FAILED(utils->CreateTrackFromPath(options.get()))) {
      state.SkipWithError("CreateTrackFromPath failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_vertex"] = benchmark::Counter(
      double(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateTrackFromPath)
    ->ArgName("vertices")
    ->Arg(100)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The front buffer read as a bare client of OpenGL would: the same pack state, buffer and
// format, into a block of its own, RGB left as it comes.
double BareReadMicroseconds(LONG width, LONG height, int rounds) {
  const std::size_t row = std::size_t(BitmapRowSize24(width));
  std::vector<unsigned char> block(row * std::size_t(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_FRONT);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    glFlush();
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, block.data());
    benchmark::DoNotOptimize(block.data());
  }
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(stop - start).count() / rounds;
}

void BM_ReadViewPixels(benchmark::State& state) {
  const LONG width = LONG(state.range(0)), height = LONG(state.range(1));
  vantacore::HeadlessContext context(width, height);
  vistaro::SceneBuilder build;
  ComPtr<IHostViewer> viewer = build.Viewer(u"Main");
  ComPtr<IHostLayer> layer;
  vistaro::AddProceduralTerrainLayer(build.scene(), nullptr, u"terrain", {}, {}, layer.put());
  ComPtr<IHostViewerWindows> windows = com_query<IHostViewerWindows>(build.scene());
  ComPtr<IKxAnimationUtilsImplPriv> utils =
      ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
  ComPtr<ICamera> camera;
  if (viewer) viewer->GetCamera(camera.put());
  if (!context || !viewer || !windows || !utils || !camera) {
    state.SkipWithError("the host or its context cannot be made");
    return;
  }
  ComPtr<IGeoEnvelope> box = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  box->PutCoords(0, 0, 2560, 2560);
  box->PutZMin(0);
  box->PutZMax(400);
  camera->ZoomToExtent(box.get());
  windows->SetActiveViewer(viewer.get());
  vistaro::SetViewerWindowSize(viewer.get(), width, height);
  vistaro::DrawViewer(viewer.get(), width, height);
  glFinish();
  double total = 0;
  for (auto _ : state) {
    BITMAPINFO* info = nullptr;
    BYTE* pixels = nullptr;
    const auto start = std::chrono::steady_clock::now();
    const HRESULT hr = utils->ReadViewPixels(windows.get(), &info, &pixels);
    total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                 .count();
    std::free(info);
    std::free(pixels);
    if (FAILED(hr)) {
      state.SkipWithError("ReadViewPixels failed");
      return;
    }
  }
  const double bare = BareReadMicroseconds(width, height, int(std::max<int64_t>(state.iterations(), 5)));
  const double ours = total / double(state.iterations());
  state.counters["bare_us"] = bare;
  state.counters["ratio_to_bare"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_ReadViewPixels)
    ->ArgNames({"width", "height"})
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
