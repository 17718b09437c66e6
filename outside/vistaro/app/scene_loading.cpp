/*
 * Chains reading a scene file and building its live scene, stopping at the first step that fails.
 * That step sends its message through Note before false is returned, so a caller need not report
 * again.
 */
#include "scene_loading.h"

#include "command.h"
#include "scene_file.h"

namespace vistaro::app {

bool LoadSceneFile(const std::filesystem::path& path, SceneDocument* document) {
  if (std::optional<SceneFileError> error = ReadSceneFile(path, document)) {
    Note(FormatSceneError(path, *error));
    return false;
  }
  return true;
}

bool OpenScene(const std::filesystem::path& path, SceneDocument* document, LiveScene* live) {
  if (!LoadSceneFile(path, document)) return false;
  std::string error;
  if (!BuildScene(*document, path.parent_path(), live, &error)) {
    Note(path.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace vistaro::app
