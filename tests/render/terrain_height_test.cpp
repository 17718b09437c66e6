// Ground heights of a terrain layer: the posts where they stand, blended between them,
// nothing beyond the grid or where a post has no data, and no answer for other layers.
#include "render_support.h"

#include <cmath>

namespace render_test {
namespace {

class TerrainHeight : public RenderScene {
 protected:
  // 3 x 2 posts 10 apart, north row first: 0 10 20 / 30 40 NaN.
  ComPtr<IHostLayer> Grid() const {
    const float heights[] = {0, 10, 20, 30, 40, NAN};
    const double transform[6] = {-5, 10, 0, 15, 0, -10};  // pixel centres at x 0..20, y 10 and 0
    ComPtr<IHostLayer> layer;
    EXPECT_EQ(vistaro::AddHeightGridLayer(build.scene(), nullptr, u"grid", 3, 2, heights, transform, {},
                                          layer.put()),
              S_OK);
    return layer;
  }
};

TEST_F(TerrainHeight, BlendsThePostsAroundThePoint) {
  ComPtr<IHostLayer> grid = Grid();
  ASSERT_TRUE(grid);
  struct Case {
    double x, y, z;
  };
  for (const Case& c : {Case{0, 10, 0}, Case{10, 10, 10}, Case{0, 0, 30}, Case{10, 0, 40}, Case{5, 10, 5},
                        Case{5, 5, 20}, Case{2.5, 7.5, 10}}) {
    double z = NAN;
    EXPECT_EQ(vistaro::TerrainHeightAt(grid.get(), c.x, c.y, &z), S_OK) << c.x << ", " << c.y;
    EXPECT_NEAR(z, c.z, 1e-6) << c.x << ", " << c.y;
  }
}

TEST_F(TerrainHeight, NothingOutsideTheGridOrNextToAMissingPost) {
  ComPtr<IHostLayer> grid = Grid();
  ASSERT_TRUE(grid);
  for (const auto& [x, y] : {std::pair{-1.0, 5.0}, {25.0, 5.0}, {5.0, 11.0}, {15.0, 5.0}}) {
    double z = 0;
    EXPECT_EQ(vistaro::TerrainHeightAt(grid.get(), x, y, &z), S_FALSE) << x << ", " << y;
    EXPECT_TRUE(std::isnan(z));
  }
}

TEST_F(TerrainHeight, OtherLayersHaveNoGround) {
  ComPtr<IHostLayer> box = AddBox(u"box", {0, 0, 0, 1, 1, 1}, {255, 0, 0});
  double z = 0;
  EXPECT_EQ(vistaro::TerrainHeightAt(box.get(), 0.5, 0.5, &z), E_INVALIDARG);
  EXPECT_EQ(vistaro::TerrainHeightAt(nullptr, 0.5, 0.5, &z), E_INVALIDARG);
  EXPECT_EQ(vistaro::TerrainHeightAt(Grid().get(), 0, 0, nullptr), E_POINTER);
}

}  // namespace
}  // namespace render_test
