// What CreateTrackFromPath reads from its options object and its path, read and checked
// before anything is built, so that a refusal leaves the scene, its tracks, its camera and
// the path as they were.
#pragma once

#include "animation/utils/path_poses.h"
#include "obcore/obcore.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/animation_type.h"

#include <vector>

namespace stratix::path_track {

// The most vertices a path may have: the track gets one keyframe object per vertex.
inline constexpr LONG kMaxPathVertices = LONG(1) << 21;

struct PathOptions {
  ComPtr<IUnknown> scene;
  ComPtr<IKxAnimationEnvironment> environment;
  ComPtr<IKxAnimationType> type;
  ComPtr<IUnknown> path;
  double verticalOffset = 0;
  LONG pathMode = PathTrackFlyThrough;
  double lookAheadFactor = 0;
  Orientation orientation;
  VARIANT_BOOL reuse = VARIANT_FALSE;
  BString name;
};

// Every getter but GetLayer (read in layer mode only): a failing getter, or no scene,
// environment, type or path, is E_FAIL; a number that is not finite E_INVALIDARG. Each
// refusal goes through Refuse under operation.
HRESULT ReadOptions(ITrackFromPathOptions* options, const char* operation, PathOptions& read);

// The path's vertices as the builder uses them: the point collection's count (2 ..
// kMaxPathVertices, else E_FAIL below 2 and E_INVALIDARG above), every vertex read (a
// failing read: E_FAIL), x and y finite, a NaN z taken as 0, the vertical offset added, and
// the result finite (else E_INVALIDARG); the path must reach somewhere (some vertex apart
// from the first, else E_FAIL). collection receives the path's IGeoPointCollection.
HRESULT ReadPath(IUnknown* path, double verticalOffset, const char* operation,
                 ComPtr<IGeoPointCollection>& collection, std::vector<WKSPointZ>& vertices,
                 std::vector<bool>& zChanged);

// Writes the vertices' z values back into the path where the builder changed them
// (GetPoint, PutZ, UpdatePoint); results not examined, as the path is the caller's.
void WriteBackHeights(IGeoPointCollection* collection, const std::vector<WKSPointZ>& vertices,
                      const std::vector<bool>& zChanged);

}  // namespace stratix::path_track
