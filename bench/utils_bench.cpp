// The animation utilities:
// - CreateTrackFromPath for camera fly-throughs of 10^2, 10^4 and 10^6 vertices into a
//   reused track (counter ns_per_vertex): the look-ahead search resumes where the previous
//   vertex's stopped, so the cost per vertex stays flat as the path grows;
// - ReadViewPixels of the active viewer's window at 640 x 480 and 1920 x 1080 from the
//   current context, against a bare glReadPixels of the same size and format (counters
//   bare_us, ratio_to_bare);
// - SaveAnimationFile and LoadAnimationFile of a scene whose camera track holds 10^4
//   keyframes (a fly-through built from a path), in the current and the legacy layout,
//   against the animation extension's own stream saved to and loaded from memory (counters
//   bare_ms, ratio_to_bare, file_bytes). A save ends with the file synced and renamed into
//   place.
// The host is the reference host's scene model; its model library offers the library's,
// the generic animation component's and the viewer core's classes to ObCreateInstance.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "obcore/obcore.h"
#include "platform/memstream.h"
#include "stratix/interfaces/stratix.h"
#include "support/scratch_dir.h"
#include "vantacore/headless_context.h"
#include "vistaro/content.h"
#include "vistaro/draw.h"
#include "vistaro/model.h"
#include "vistaro/track_options.h"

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

// A scene with the viewer "Main" and the options of a camera fly-through along a winding
// path of n vertices, into a reused track.
struct FlyThroughScene {
  explicit FlyThroughScene(int n) {
    viewer = build.Viewer(u"Main");
    com_query<IHostAnimationSupport>(build.scene())->GetAnimationExtension(extension.put());
    ComPtr<IKxAnimationEnvironment> environment;
    if (extension) extension->GetEnvironment(environment.put());
    ComPtr<IGeoPointCollection> path = WindingPath(n);
    vistaro::CreateTrackFromPathOptions(options.put());
    utils = ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
    if (!viewer || !environment || !path || !options || !utils) return;
    options->SetScene(build.scene());
    options->SetAnimationEnvironment(environment.get());
    options->SetAnimationType(ObCreate<IKxAnimationType>(CLSID_AnimationTypeCamera).get());
    options->SetPath(path.get());
    options->SetOrientationModes(2, 2, 2);
    options->SetRollFactor(0.5);
    options->SetReuseTrack(VARIANT_TRUE);  // every round refills the one track
    ok = true;
  }

  vistaro::SceneBuilder build;
  ComPtr<IHostViewer> viewer;
  ComPtr<IAnimationExtension> extension;
  ComPtr<ITrackFromPathOptions> options;
  ComPtr<IKxAnimationUtilsImplPriv> utils;
  bool ok = false;
};

void BM_CreateTrackFromPath(benchmark::State& state) {
  const int n = int(state.range(0));
  FlyThroughScene scene(n);
  if (!scene.ok) {
    state.SkipWithError("the host cannot be made");
    return;
  }
  for (auto _ : state) {
    if (FAILED(scene.utils->CreateTrackFromPath(scene.options.get()))) {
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

// ---- Animation files ----------------------------------------------------------------------

constexpr int kFileKeyframes = 10000;

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The extension's own stream saved to memory (or, with a loaded stream, loaded from it),
// as a host would keep it without a file: milliseconds per round.
double BareMilliseconds(IAnimationExtension* extension, IStream* saved, int rounds) {
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(extension);
  ComPtr<IStream> stream;
  if (!persist || FAILED(CreateMemoryStream(stream.put()))) return 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    IStream* target = saved ? saved : stream.get();
    target->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    if (FAILED(saved ? persist->Load(target) : persist->Save(target, FALSE))) return 0;
  }
  return Milliseconds(start) / rounds;
}

// A fly-through of 10^4 keyframes and a second scene to load it into.
struct AnimationFileScenes {
  AnimationFileScenes() : saved(kFileKeyframes) {
    loaded.Viewer(u"Main");
    com_query<IHostAnimationSupport>(loaded.scene())->GetAnimationExtension(loadedExtension.put());
    ok = saved.ok && loadedExtension &&
         SUCCEEDED(saved.utils->CreateTrackFromPath(saved.options.get()));
  }
  FlyThroughScene saved;
  vistaro::SceneBuilder loaded;
  ComPtr<IAnimationExtension> loadedExtension;
  test_support::ScratchDir folder{"utils-bench-files"};
  bool ok = false;
};

// Runs the call once per round: its mean milliseconds, or a negative number (and the
// benchmark skipped) when a round fails.
template <class Call>
double MeanMilliseconds(benchmark::State& state, const char* what, Call call) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const HRESULT hr = call();
    total += Milliseconds(start);
    if (FAILED(hr)) {
      state.SkipWithError(what);
      return -1;
    }
  }
  return total / double(state.iterations());
}

void FileCounters(benchmark::State& state, double ours, double bare) {
  state.counters["keyframes"] = kFileKeyframes;
  state.counters["bare_ms"] = bare;
  state.counters["ratio_to_bare"] = bare > 0 ? ours / bare : 0;
}

void BM_SaveAnimationFile(benchmark::State& state) {
  const LONG version = LONG(state.range(0));
  AnimationFileScenes scenes;
  if (!scenes.ok || !scenes.folder.ok()) return state.SkipWithError("the host cannot be made");
  const auto file = scenes.folder.path() / "animation.stx";
  const BString path(file.u16string().c_str());
  const double ours = MeanMilliseconds(state, "SaveAnimationFile failed", [&] {
    return scenes.saved.utils->SaveAnimationFile(scenes.saved.build.scene(), path.get(), version);
  });
  if (ours < 0) return;
  FileCounters(state, ours, BareMilliseconds(scenes.saved.extension.get(), nullptr, 5));
  state.counters["file_bytes"] = double(std::filesystem::file_size(file));
}
BENCHMARK(BM_SaveAnimationFile)
    ->ArgName("version")
    ->Arg(4)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LoadAnimationFile(benchmark::State& state) {
  const LONG version = LONG(state.range(0));
  AnimationFileScenes scenes;
  if (!scenes.ok || !scenes.folder.ok()) return state.SkipWithError("the host cannot be made");
  const BString path((scenes.folder.path() / "animation.stx").u16string().c_str());
  ComPtr<IStream> memory;
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(scenes.saved.extension.get());
  if (FAILED(scenes.saved.utils->SaveAnimationFile(scenes.saved.build.scene(), path.get(),
                                                   version)) ||
      !persist || FAILED(CreateMemoryStream(memory.put())) ||
      FAILED(persist->Save(memory.get(), FALSE)))
    return state.SkipWithError("the animation cannot be saved");
  const double ours = MeanMilliseconds(state, "LoadAnimationFile failed", [&] {
    return scenes.saved.utils->LoadAnimationFile(scenes.loaded.scene(), path.get());
  });
  if (ours < 0) return;
  FileCounters(state, ours, BareMilliseconds(scenes.loadedExtension.get(), memory.get(), 5));
}
BENCHMARK(BM_LoadAnimationFile)
    ->ArgName("version")
    ->Arg(4)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
