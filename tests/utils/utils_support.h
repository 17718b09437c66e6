// What the animation utility tests share: the utility object made by class identifier as a
// host makes it, a host scene over a seeded terrain with the viewer "Main" (the reference
// host), paths as the framework's polylines, the options of a track from a path, a track's
// keyframes read back, and the fly-through geometry computed here on its own from the
// path, to hold the library's poses against.
#pragma once

#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"
#include "support/camera_readers.h"
#include "support/geometry.h"
#include "support/registry_test.h"
#include "vistaro/content.h"
#include "vistaro/model.h"
#include "vistaro/track_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utils_test {

inline constexpr double kPi = 3.141592653589793;

ComPtr<IKxAnimationUtilsImplPriv> Utils();

using test_support::MakePolyline;
using test_support::Vertices;

// The terrain: 65 x 65 posts 10 apart from (0, 0), heights 0 .. 100.
inline constexpr double kTerrainSize = 640;
inline constexpr double kTerrainHeight = 100;

// A scene with the terrain layer "terrain", the viewer "Main" (its camera framing the
// terrain) and its animation extension's environment.
class Host {
 public:
  Host();
  IHostScene* scene() const { return build.scene(); }
  ComPtr<IKxAnimationEnvironment> Environment() const;
  // A player of the environment in the scene.
  ComPtr<IKxAnimationPlayer> Player() const;
  // Every track of the scene, in order.
  std::vector<ComPtr<IKxAnimationTrack>> Tracks() const;
  // Options with the scene, its environment, the type (AnimationTypeCamera or ...Layer) and
  // the path set; the rest as the host's options start.
  ComPtr<ITrackFromPathOptions> Options(IUnknown* path, REFCLSID typeClass) const;

  vistaro::SceneBuilder build;
  ComPtr<IHostViewer> viewer;
  ComPtr<ICamera> camera;
  ComPtr<IHostLayer> terrain;
};

// ---- A track's keyframes ------------------------------------------------------------------

std::vector<ComPtr<IKeyframe>> KeyframesOf(IKxAnimationTrack* track);
std::string NameOf(IKeyframe* keyframe);
std::string NameOf(IKxAnimationTrack* track);
double TimeOf(IKeyframe* keyframe);
bool Enabled(IKxAnimationTrack* track);

// ---- The fly-through, computed on its own --------------------------------------------------

struct Orientation {
  double lookAhead = 1;
  LONG azimuthMode = 2, inclinationMode = 2, rollMode = 1;
  double azimuth = 0, inclination = 0, roll = 0;  // degrees
  double rollFactor = 0;
};
void SetOrientation(ITrackFromPathOptions* options, const Orientation& o);

struct Pose {
  WKSPointZ observer, target;  // path units, no exaggeration
  double heading, pitch;       // radians, counter-clockwise from +x; upwards
  double roll;                 // degrees
  double time;
};
// What the builder must compute at each vertex (path mode 0).
std::vector<Pose> ExpectedFlyThrough(const std::vector<WKSPointZ>& path, const Orientation& o);

// The camera shows the pose with heights multiplied by ve: its target, compass azimuth of
// the observer seen from the target, inclination above it, roll and distance.
void ExpectCameraShows(ICamera* camera, const Pose& pose, double ve, double tolerance);

}  // namespace utils_test
