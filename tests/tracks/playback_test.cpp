// End to end: a host plays a camera track made from bookmarks, a layer track and a scene
// track through its environment's player, frame by frame, and the host holds the poses
// computed here from the keyframe tables at every frame.
#include "animated_host.h"

#include <optional>

namespace tracks_test {
namespace {

constexpr double kFramesPerSecond = 30;

class Playback : public test_support::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    host.emplace();
    host->Animate();
    if (HasFatalFailure()) return;
    player = host->Player();
    ASSERT_TRUE(player);
  }
  void TearDown() override {
    player = nullptr;
    host.reset();
    RegistryTest::TearDown();
  }
  void ExpectPoses(double trackTime) {
    SCOPED_TRACE("track time " + std::to_string(trackTime));
    ExpectNear(ExpectedScene(trackTime), ScenePoseOf(host->scene()), 1e-9);
    ExpectNear(ExpectedLayer(trackTime), LayerPoseOf(host->scene(), host->a.get()), 1e-9);
    ExpectNear(ExpectedCamera(trackTime), CameraPoseOf(host->camera.get()), 1e-7);
  }

  std::optional<AnimatedHost> host;
  ComPtr<IKxAnimationPlayer> player;
};

TEST_F(Playback, EveryFrameShowsTheKeyframesPoses) {
  // 4 seconds at 30 frames a second play track times 0..30: frame i is track time i / 4.
  for (LONG frame : {0, 11, 30, 45, 57, 60, 83, 99, 119}) {
    double trackTime = -1;
    ASSERT_EQ(player->PlayFrame(frame, kFramesPerSecond, &trackTime), S_OK) << frame;
    EXPECT_DOUBLE_EQ(trackTime, frame / 4.0);
    ExpectPoses(trackTime);
  }
  // From the last frame on play has ended and shows the last keyframes.
  for (LONG frame : {120, 500}) {
    double trackTime = -1;
    ASSERT_EQ(player->PlayFrame(frame, kFramesPerSecond, &trackTime), S_FALSE) << frame;
    EXPECT_EQ(trackTime, kTrackEnd);
    ExpectPoses(kTrackEnd);
  }
}

// Stepping by frame number gives the track times, and so the poses, of stepping by elapsed
// time. (The camera's derived angles carry the rounding of the frame played before, so
// poses agree to rounding, track times exactly.)
TEST_F(Playback, FramesAndTimesGiveTheSamePoses) {
  for (LONG frame = 0; frame <= 120; frame += 7) {
    SCOPED_TRACE(frame);
    double byTime = -1, byFrame = -2;
    ASSERT_TRUE(SUCCEEDED(player->PlayAt(frame / kFramesPerSecond, &byTime)));
    const CameraPose camera = CameraPoseOf(host->camera.get());
    const LayerPose layer = LayerPoseOf(host->scene(), host->a.get());
    const ScenePose scene = ScenePoseOf(host->scene());
    ASSERT_TRUE(SUCCEEDED(player->PlayFrame(frame, kFramesPerSecond, &byFrame)));
    EXPECT_EQ(byFrame, byTime);
    ExpectNear(camera, CameraPoseOf(host->camera.get()), 1e-9);
    ExpectNear(layer, LayerPoseOf(host->scene(), host->a.get()), 0);
    ExpectNear(scene, ScenePoseOf(host->scene()), 0);
  }
}

// A disabled track stops playing; the others go on.
TEST_F(Playback, OnlyEnabledTracksPlay) {
  ASSERT_EQ(player->PlayFrame(0, kFramesPerSecond, nullptr), S_OK);
  ASSERT_EQ(host->tracks[1]->SetIsEnabled(VARIANT_FALSE), S_OK);
  ASSERT_EQ(player->PlayFrame(60, kFramesPerSecond, nullptr), S_OK);
  ExpectNear(ExpectedLayer(0), LayerPoseOf(host->scene(), host->a.get()), 1e-9);
  ExpectNear(ExpectedScene(15), ScenePoseOf(host->scene()), 1e-9);
}

}  // namespace
}  // namespace tracks_test
