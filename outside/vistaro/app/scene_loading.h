// A scene file read and made real for a command, its faults reported as the commands
// report them: "vistaro: FILE:LINE: what is wrong".
#pragma once

#include "live_scene.h"
#include "scene_document.h"

#include <filesystem>

namespace vistaro::app {

// Reads the scene file; false after reporting its fault.
bool LoadSceneFile(const std::filesystem::path& path, SceneDocument* document);
// Reads it and builds it; false after reporting.
bool OpenScene(const std::filesystem::path& path, SceneDocument* document, LiveScene* live);

}  // namespace vistaro::app
