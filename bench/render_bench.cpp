// Frames of the reference host's scene drawn through the viewer core on Mesa's software
// rasteriser (the renderer's name is printed): a 1280 x 720 view of a 2048 x 2048-cell
// terrain (8.4 million triangles at full detail) with five mesh layers, with and without
// the terrain's level of detail, and the share of each frame spent in the camera's
// projection and model-view calls; the same view of a 4096 x 4096-cell terrain; and
// loading the terrain, generated and from a GeoTIFF.
#include "support/geometry.h"
#include "support/scratch_dir.h"
#include "vantacore/headless_context.h"
#include "vistaro/content.h"
#include "vistaro/draw.h"
#include "vistaro/model.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/camera.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <gdal.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPosts = 2049;  // 2048 x 2048 cells
constexpr double kCell = 10;

vistaro::ProceduralTerrain BenchTerrain(int posts = kPosts) {
  vistaro::ProceduralTerrain terrain;
  terrain.columns = terrain.rows = posts;
  terrain.cellSize = kCell;
  terrain.height = 1500;
  terrain.seed = 7;
  return terrain;
}

// The view of every frame: from beyond the south edge, above, towards the centre.
void PlaceCamera(IHostViewer* viewer, int posts = kPosts) {
  ComPtr<ICamera> camera;
  if (!viewer || FAILED(viewer->GetCamera(camera.put())) || !camera) return;
  const double size = posts * kCell;
  camera->SetObserver(test_support::MakePoint(size * 0.5, -size * 0.15, size * 0.25).get());
  camera->SetTarget(test_support::MakePoint(size * 0.5, size * 0.5, 0).get());
  ComPtr<IGeoVector3D> up = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  if (up) up->PutComponents(0, 0, 1);
  camera->SetUpDirection(up.get());
}

// Everything a frame needs, made once for the program.
struct FrameBench {
  test_support::ScratchRegistry registry{"render-bench"};
  test_support::ScratchShaderCache shaderCache{"render-bench-shaders"};
  vantacore::HeadlessContext context{kWidth, kHeight};
  vistaro::SceneBuilder build;
  ComPtr<IHostViewer> viewer;
  bool ok = false;

  explicit FrameBench(int posts = kPosts) {
    if (!context.ok() || !build) return;
    if (FAILED(vistaro::AddProceduralTerrainLayer(build.scene(), nullptr, u"terrain",
                                                  BenchTerrain(posts), {}, nullptr)))
      return;
    const double size = posts * kCell;
    for (int i = 0; i < 5; ++i) {
      const double x = size * (0.3 + 0.1 * i), y = size * 0.35;
      vistaro::AddBoxLayer(build.scene(), nullptr, u"tower", {x, y, 0, x + 300, y + 300, 2500},
                           {200, 60, 40}, nullptr);
    }
    viewer = build.Viewer(u"Main");
    if (!viewer) return;
    PlaceCamera(viewer.get(), posts);
    ok = true;
  }
};

FrameBench& Bench() {
  static FrameBench* bench = [] {
    auto* made = new FrameBench;  // kept for the program's life
    if (made->ok)
      std::printf("rasteriser: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return made;
  }();
  return *bench;
}

void BM_Frame(benchmark::State& state) {
  FrameBench& bench = Bench();
  if (!bench.ok) {
    state.SkipWithError("no context or scene");
    return;
  }
  vantacore::RenderOptions options;
  options.levelOfDetail = state.range(0) != 0;
  vantacore::FrameStats stats;
  vistaro::DrawViewer(bench.viewer.get(), kWidth, kHeight, options, &stats);  // buffers made
  glFinish();
  double camera = 0, total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    vistaro::DrawViewer(bench.viewer.get(), kWidth, kHeight, options, &stats);
    glFinish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    camera += stats.cameraSeconds;
  }
  state.counters["triangles"] = double(stats.triangles);
  state.counters["tiles"] = stats.tilesDrawn;
  state.counters["camera_share_pct"] = total > 0 ? 100.0 * camera / total : 0;
  state.counters["camera_us"] = 1e6 * camera / double(state.iterations());
}
BENCHMARK(BM_Frame)->ArgName("lod")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same view of a terrain of 4096 x 4096 cells (33.5 million triangles at full
// detail), with level of detail: what a viewer redraws while the camera moves.
void BM_Frame4096(benchmark::State& state) {
  static FrameBench* large = nullptr;
  if (!large) large = new FrameBench(4097);
  if (!large->ok) {
    state.SkipWithError("no context or scene");
    return;
  }
  large->context.MakeCurrent();
  vantacore::FrameStats stats;
  vistaro::DrawViewer(large->viewer.get(), kWidth, kHeight, {}, &stats);
  glFinish();
  for (auto _ : state) {
    vistaro::DrawViewer(large->viewer.get(), kWidth, kHeight, {}, &stats);
    glFinish();
  }
  state.counters["triangles"] = double(stats.triangles);
  state.counters["tiles"] = stats.tilesDrawn;
  Bench().context.MakeCurrent();
}
BENCHMARK(BM_Frame4096)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first frame of a view: every tile's buffers are made then.
void BM_FirstFrame(benchmark::State& state) {
  FrameBench& bench = Bench();
  if (!bench.ok) {
    state.SkipWithError("no context or scene");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    vistaro::SceneBuilder fresh;
    vistaro::AddProceduralTerrainLayer(fresh.scene(), nullptr, u"terrain", BenchTerrain(), {},
                                       nullptr);
    ComPtr<IHostViewer> viewer = fresh.Viewer(u"Main");
    PlaceCamera(viewer.get());
    state.ResumeTiming();
    vistaro::DrawViewer(viewer.get(), kWidth, kHeight);
    glFinish();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GenerateTerrain(benchmark::State& state) {
  test_support::ScratchRegistry registry("render-bench-load");
  for (auto _ : state) {
    vistaro::SceneBuilder build;
    vistaro::AddProceduralTerrainLayer(build.scene(), nullptr, u"terrain", BenchTerrain(), {},
                                       nullptr);
  }
}
BENCHMARK(BM_GenerateTerrain)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 2049 x 2049 Float32 GeoTIFF (16.8 MB) read with GDAL into a terrain.
void BM_LoadGeoTiff(benchmark::State& state) {
  test_support::ScratchDir dir("render-bench-tiff");
  const std::string path = (dir.path() / "terrain.tif").string();
  GDALAllRegister();
  GDALDatasetH dataset =
      GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), kPosts, kPosts, 1, GDT_Float32, nullptr);
  if (!dataset) {
    state.SkipWithError("cannot write the GeoTIFF");
    return;
  }
  double geoTransform[6] = {0, kCell, 0, kPosts * kCell, 0, -kCell};
  GDALSetGeoTransform(dataset, geoTransform);
  std::vector<float> row(kPosts);
  bool written = true;
  for (int r = 0; r < kPosts; ++r) {
    for (int c = 0; c < kPosts; ++c) row[std::size_t(c)] = float((r * 7 + c * 13) % 1000);
    written = written && GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Write, 0, r, kPosts, 1,
                                      row.data(), kPosts, 1, GDT_Float32, 0, 0) == CE_None;
  }
  GDALClose(dataset);
  if (!written) {
    state.SkipWithError("cannot write the GeoTIFF");
    return;
  }
  for (auto _ : state) {
    vistaro::SceneBuilder build;
    if (FAILED(vistaro::AddTerrainLayer(build.scene(), nullptr, u"terrain", path.c_str(), {},
                                        nullptr)))
      state.SkipWithError("cannot read the GeoTIFF");
  }
}
BENCHMARK(BM_LoadGeoTiff)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
