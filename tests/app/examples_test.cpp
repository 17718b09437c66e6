// The example scenes render: every frame of their animation, the video and the sheet, and
// the animation shows on the frames (the first and the last differ).
#include "app_support.h"

#include "scene_file.h"
#include "support/scratch_dir.h"

namespace app_test {
namespace {

class ExampleScene : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleScene, Renders) {
  test_support::ScratchDir dir("app-example");
  ASSERT_TRUE(dir.ok());
  const std::string scene = (ExamplesDir() / (std::string(GetParam()) + ".json")).string();
  const ProgramRun run = RunVistaro({"render", scene, "--out", dir.path().string(), "--size", "96x54"});
  ASSERT_EQ(run.status, 0) << run.error;
  // Both examples play 2 seconds at 10 frames per second.
  const Png first = ReadPng(dir.path() / "frames" / "0000.png");
  const Png last = ReadPng(dir.path() / "frames" / "0019.png");
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(last.ok());
  EXPECT_EQ(first.width, 96);
  EXPECT_NE(first.rgb, last.rgb);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "frames" / "0020.png"));
  EXPECT_GT(std::filesystem::file_size(dir.path() / (std::string(GetParam()) + ".mp4")), 0u);
  EXPECT_TRUE(ReadPng(dir.path() / (std::string(GetParam()) + "-sheet.png")).ok());
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleScene, ::testing::Values("valley", "city"));

// A slice renders its frames alone, the same as the whole animation's.
TEST(ExampleSlices, RenderTheSameFramesAsTheWhole) {
  test_support::ScratchDir whole("app-whole"), slice("app-slice");
  ASSERT_TRUE(whole.ok() && slice.ok());
  const std::string scene = (ExamplesDir() / "valley.json").string();
  ASSERT_EQ(RunVistaro({"render", scene, "--out", whole.path().string(), "--size", "64x36"}).status, 0);
  const ProgramRun part = RunVistaro({"render", scene, "--out", slice.path().string(), "--size", "64x36", "--frames", "7:9"});
  ASSERT_EQ(part.status, 0) << part.error;
  EXPECT_FALSE(std::filesystem::exists(slice.path() / "frames" / "0006.png"));
  EXPECT_FALSE(std::filesystem::exists(slice.path() / "frames" / "0009.png"));
  EXPECT_FALSE(std::filesystem::exists(slice.path() / "valley.mp4")) << "a slice writes frames only";
  for (const char* name : {"0007.png", "0008.png"}) {
    const Png a = ReadPng(whole.path() / "frames" / name), b = ReadPng(slice.path() / "frames" / name);
    ASSERT_TRUE(a.ok() && b.ok()) << name;
    EXPECT_EQ(a.rgb, b.rgb) << name;
  }
}

}  // namespace
}  // namespace app_test

namespace app_test {
namespace {

// A fly-through along the example's GPX route: the scene written with the new track (one
// keyframe per route point, the scene's other camera track disabled) loads back equal, and
// its animation file holds the same tracks.
TEST(TrackFromPath, SavesTheSceneAndItsAnimation) {
  test_support::ScratchDir dir("app-track");
  ASSERT_TRUE(dir.ok());
  const std::string prefix = (dir.path() / "route").string();
  const ProgramRun run = RunVistaro({"track-from-path", (ExamplesDir() / "city.json").string(),
                                     (ExamplesDir() / "data" / "route.gpx").string(), "--out", prefix, "offset=40",
                                     "orientation-modes=2,2,2", "roll-factor=0.5", "name=Route"});
  ASSERT_EQ(run.status, 0) << run.error;
  vistaro::app::SceneDocument doc;
  ASSERT_FALSE(vistaro::app::ReadSceneFile(prefix + ".json", &doc));
  ASSERT_EQ(doc.tracks.size(), 3u);
  const vistaro::app::Track& route = doc.tracks.back();
  EXPECT_EQ(route.name, "Route");
  EXPECT_EQ(route.keyframes.size(), 9u) << "one keyframe per route point";
  EXPECT_TRUE(route.enabled);
  EXPECT_FALSE(doc.tracks[0].enabled) << "the other track of the default camera is disabled";
  vistaro::app::SceneDocument again;
  ASSERT_FALSE(vistaro::app::ReadScene(vistaro::app::WriteScene(doc), &again));
  EXPECT_TRUE(again == doc);
  // The data files are found from the new scene's folder.
  EXPECT_EQ(RunVistaro({"render", prefix + ".json", "--out", (dir.path() / "r").string(), "--frames", "0:2"}).status, 0);

  const ProgramRun info = RunVistaro({"anim", "info", prefix + ".anim", "--scene", prefix + ".json"});
  ASSERT_EQ(info.status, 0) << info.error;
  EXPECT_NE(info.output.find("track \"Route\": camera (the default camera), enabled, 9 keyframes"), std::string::npos)
      << info.output;
}

}  // namespace
}  // namespace app_test
