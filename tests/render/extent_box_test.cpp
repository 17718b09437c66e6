// The scene graph's display flag outlines the box of everything drawn: seen from above,
// two small boxes in opposite corners span an extent whose edges cross the middle row of
// the picture, where nothing else is drawn.
#include "render_support.h"

namespace render_test {
namespace {

class ExtentBox : public RenderScene {
 protected:
  void SetUp() override {
    RenderScene::SetUp();
    AddBox(u"south-west", {-50, -50, 0, -40, -40, 10}, {255, 0, 0});
    AddBox(u"north-east", {40, 40, 0, 50, 50, 10}, {255, 0, 0});
    Look({0, 0, 300}, {0, 0, 0}, {0, 1, 0});
    display = com_query<IHostSceneDisplay>(graph.get());
    ASSERT_TRUE(display);
  }
  // The columns of the middle row that are not the white background.
  std::vector<int> MarkedColumns() const {
    const Picture picture = Draw();
    std::vector<int> columns;
    for (int x = 0; x < picture.width(); ++x)
      if (picture.At(x, kSurfaceHeight / 2) != kWhite) columns.push_back(x);
    return columns;
  }

  ComPtr<IHostSceneDisplay> display;
};

TEST_F(ExtentBox, IsDrawnOnlyWhileTheFlagIsSet) {
  EXPECT_TRUE(MarkedColumns().empty());
  ASSERT_EQ(display->SetDisplayFlag(VARIANT_TRUE), S_OK);
  const std::vector<int> columns = MarkedColumns();
  ASSERT_GE(columns.size(), 2u);
  // The west and east edges, one each side of the centre and as far from it.
  EXPECT_LT(columns.front(), kSurfaceWidth / 2);
  EXPECT_GT(columns.back(), kSurfaceWidth / 2);
  EXPECT_NEAR(columns.front() + columns.back() + 1, kSurfaceWidth, 2);
  const Picture picture = Draw();
  EXPECT_EQ(picture.At(columns.front(), kSurfaceHeight / 2), (Rgb8{0, 0, 0}));
  ASSERT_EQ(display->SetDisplayFlag(VARIANT_FALSE), S_OK);
  EXPECT_TRUE(MarkedColumns().empty());
}

TEST_F(ExtentBox, TakesTheBackgroundsComplementaryColour) {
  graph->SetBackgroundColor(0, 0, 1);
  ASSERT_EQ(display->SetDisplayFlag(VARIANT_TRUE), S_OK);
  const Picture picture = Draw();
  int yellow = 0;
  for (int x = 0; x < picture.width(); ++x)
    if (picture.At(x, kSurfaceHeight / 2) == (Rgb8{255, 255, 0})) ++yellow;
  EXPECT_GE(yellow, 2);
}

}  // namespace
}  // namespace render_test
