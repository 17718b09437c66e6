// CreateTrackFromPath: one keyframe per path vertex, moving the scene's default camera or a
// layer along the path, in a new track or a reused one of the same name.
//
// The work runs in three phases, so that a refusal or a failure leaves nothing half-built:
//   1. read and check: every option, the path, the type, the scene and the animated object
//      (the camera, or the layer and the centre of its extent); the poses computed;
//   2. build aside: every keyframe made and filled (the camera visits each pose; the track
//      captured its state first and puts it back if the build fails), a new track made;
//   3. commit: a reused track emptied, the keyframes inserted, a new track added to the
//      scene, the reused track enabled and the object's other tracks of the type disabled,
//      the path's heights written back, the environment's selection set to the track, the
//      views refreshed.
#include "animation/utils/path_options.h"
#include "animation/utils/path_track_build.h"
#include "animation/utils/scene_animation_utils.h"

#include "module/call_guard.h"

namespace stratix {

HRESULT SceneAnimationUtils::CreateTrackFromPath(ITrackFromPathOptions* options) {
  if (!options)
    return Refuse(E_INVALIDARG, kUtilsCalls, path_track::kBuildOperation, "options are null");
  return GuardCall([&] { return path_track::BuildTrackFromPath(options); });
}

}  // namespace stratix
