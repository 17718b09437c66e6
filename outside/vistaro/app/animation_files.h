// A scene's animation in an animation file of its own, through the library's utility
// object (SaveAnimationFile / LoadAnimationFile): the current layout, or the legacy one
// (document version 1).
#pragma once

#include "live_scene.h"

#include <string>

namespace vistaro::app {

enum class AnimationFileResult { Done, NotAvailable, Failed };

// NotAvailable when the library does not offer animation files (E_NOTIMPL).
AnimationFileResult SaveAnimation(const LiveScene& live, const std::string& path, bool legacy,
                                  std::string* error);
AnimationFileResult LoadAnimation(const LiveScene& live, const std::string& path, std::string* error);

// The line a command prints when the library has no animation files.
inline constexpr const char* kAnimationFilesNotAvailable = "animation files not available";

}  // namespace vistaro::app
