// The track built from a path: the host objects it needs, the track chosen or made, the
// keyframes filled and the result committed (track_from_path.cpp gives the phases).
#pragma once

#include "animation/utils/path_options.h"

namespace stratix::path_track {

inline constexpr const char* kBuildOperation = "CreateTrackFromPath";

// Throws std::bad_alloc.
HRESULT BuildTrackFromPath(ITrackFromPathOptions* options);

}  // namespace stratix::path_track
