// Terrain tiles at the level their screen-space error allows: far away a terrain costs a
// fraction of its triangles and looks the same; tiles outside the view are not drawn.
#include "render_support.h"

namespace render_test {
namespace {

// Base fixture plus one terrain layer of 16 tiles. The tests read the tile and triangle counts
// that Draw fills in, so changing the grid size changes the numbers they expect.
class TerrainDetail : public RenderScene {
 protected:
  void SetUp() override {
    RenderScene::SetUp();
    // The base fixture's contrast of 0 lights every face alike; with 60 the colour depends on the
    // slope, which gives the shading comparison something to measure.
    graph->SetSunContrast(60);
    vistaro::ProceduralTerrain terrain;
    // 257 posts a side make 256 cells, so full detail needs 2 * 256 * 256 = 131072 triangles and
    // each tile spans 64 cells a side.
    terrain.columns = terrain.rows = 257;  // 4 x 4 tiles
    terrain.cellSize = 10;
    terrain.height = 300;
    ASSERT_EQ(vistaro::AddProceduralTerrainLayer(build.scene(), nullptr, u"hills", terrain, {},
                                                 nullptr),
              S_OK);
  }
  static vantacore::RenderOptions Detail(bool levels) {
    vantacore::RenderOptions options;
    options.levelOfDetail = levels;
    return options;
  }
};

TEST_F(TerrainDetail, FarViewDrawsFewerTrianglesAndTheSamePicture) {
  Look({1280, -6000, 4000}, {1280, 1280, 0});
  vantacore::FrameStats full, reduced;
  const Picture exact = Draw(kSurfaceWidth, kSurfaceHeight, Detail(false), &full);
  const Picture coarse = Draw(kSurfaceWidth, kSurfaceHeight, Detail(true), &reduced);
  EXPECT_EQ(full.tilesDrawn, 16u);
  EXPECT_EQ(reduced.tilesDrawn, 16u);
  EXPECT_GE(full.triangles, 2u * 256u * 256u);
  // Strictly less than a quarter of the full count, with all 16 tiles still drawn, so the saving
  // comes from coarser tiles and not from dropped ones.
  EXPECT_LT(reduced.triangles * 4, full.triangles);
  // The outline is the same within the allowed error; the shading (lit at fewer
  // vertices) differs a little.
  int outline = 0;
  double shading = 0;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x) {
      const Rgb8 a = exact.At(x, y), b = coarse.At(x, y);
      // Adds 1 where just one of the pictures shows background. This relies on the white
      // background from SetUp and on no terrain pixel being pure white.
      outline += (a == kWhite) != (b == kWhite);
      shading += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
  EXPECT_LT(outline, kSurfaceWidth * kSurfaceHeight / 100);
  // The sum runs over three channels per pixel, so this bounds the mean difference per channel to
  // 6 of 255.
  EXPECT_LT(shading / (3.0 * kSurfaceWidth * kSurfaceHeight), 6.0);
}

TEST_F(TerrainDetail, TilesBehindTheCameraAreCulled) {
  Look({1280, -100, 200}, {1280, -1000, 200});
  vantacore::FrameStats stats;
  Draw(kSurfaceWidth, kSurfaceHeight, Detail(true), &stats);
  EXPECT_EQ(stats.tilesCulled, 16u);
  EXPECT_EQ(stats.triangles, 0u);
}

TEST_F(TerrainDetail, SeedMakesTheSameTerrain) {
  vistaro::ProceduralTerrain terrain;
  terrain.columns = terrain.rows = 33;
  vantacore::DrawScene a, b;
  vistaro::SceneBuilder first, second;
  ASSERT_EQ(vistaro::AddProceduralTerrainLayer(first.scene(), nullptr, u"a", terrain, {}, nullptr), S_OK);
  ASSERT_EQ(vistaro::AddProceduralTerrainLayer(second.scene(), nullptr, u"b", terrain, {}, nullptr), S_OK);
  ASSERT_EQ(vistaro::BuildDrawScene(first.scene(), &a), S_OK);
  ASSERT_EQ(vistaro::BuildDrawScene(second.scene(), &b), S_OK);
  // The at() and get calls throw on an empty scene or another kind of item, which fails the test.
  // The heights are returned by value.
  const auto grid = [](const vantacore::DrawScene& scene) {
    return std::get<std::shared_ptr<const vantacore::TerrainSurface>>(scene.layers.at(0).items.at(0))
        ->Grid()
        .heights;
  };
  EXPECT_EQ(grid(a), grid(b));
  terrain.seed = 2;
  vistaro::SceneBuilder third;
  vantacore::DrawScene c;
  ASSERT_EQ(vistaro::AddProceduralTerrainLayer(third.scene(), nullptr, u"c", terrain, {}, nullptr), S_OK);
  ASSERT_EQ(vistaro::BuildDrawScene(third.scene(), &c), S_OK);
  EXPECT_NE(grid(a), grid(c));
}

}  // namespace
}  // namespace render_test
