// A host whose scene is animated by three tracks, as the playback and document tests play
// it: the main viewer's camera through four captured bookmarks (times 0, 10, 20, 30), the
// layer A through three layer keyframes (0, 15, 30), the scene's lighting, exaggeration and
// background through two scene keyframes (0, 30). The scene's environment selects them
// (the scene track first, so the camera sees the exaggeration of the frame) and plays the
// interval 0..30 in 4 seconds. The expected poses at a track time are computed here from
// the keyframe tables on their own.
#pragma once

#include "tracks_support.h"

#include <vector>

namespace tracks_test {

inline constexpr double kPlaySeconds = 4;
inline constexpr double kTrackEnd = 30;

class AnimatedHost : public Host {
 public:
  // Builds the tracks and selects them; a failure is a test failure.
  void Animate();
  std::vector<ComPtr<IKxAnimationTrack>> tracks;  // scene, layer, camera
};

CameraPose ExpectedCamera(double trackTime);
LayerPose ExpectedLayer(double trackTime);
ScenePose ExpectedScene(double trackTime);

}  // namespace tracks_test
