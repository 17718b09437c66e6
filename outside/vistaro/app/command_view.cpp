// vistaro view SCENE.json: the scene in a window with the camera on the mouse and keys
// (window_viewer.h lists them).
#include "command.h"
#include "scene_file.h"
#include "scene_loading.h"
#include "window_viewer.h"

namespace vistaro::app {

namespace {

// The initial values double as the defaults that the command line help shows, since the options
// are bound to these fields.
struct ViewOptions {
  std::string scene;
  std::string size = "960x540";
  std::string save;
  std::string screenshots = ".";
  bool report = false;
};

// The size is parsed before the scene is opened, so a malformed --size ends the command without
// loading anything.
int RunView(const ViewOptions& options) {
  WindowOptions window;
  if (!ParseFrameSize(options.size, &window.width, &window.height))
    return Fail("--size " + options.size + ": give WxH");
  window.save = options.save;
  window.screenshots = options.screenshots;
  window.report = options.report;
  SceneDocument doc;
  LiveScene live;
  if (!OpenScene(options.scene, &doc, &live)) return kExitBadInput;
  // This has to follow OpenScene, which fills the document. The file names are carried over from
  // the scene's folder to the folder of the saved copy; without --save nothing is written there
  // and the names stay as read.
  if (!window.save.empty())
    RebaseFileNames(&doc, std::filesystem::path(options.scene).parent_path(), window.save.parent_path());
  return RunWindow(live, doc, window);
}

}  // namespace

Command AddViewCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and writes them when it parses, after this function has
  // returned. The copy of the shared pointer in the returned lambda keeps them alive until the
  // command runs.
  auto options = std::make_shared<ViewOptions>();
  CLI::App* sub = app.add_subcommand(
      "view",
      "Show a scene in a window: left drag orbits, right drag pans, the wheel zooms to the cursor, arrow keys "
      "and Page Up/Down walk, 1-9 zoom to bookmarks, B captures one, space plays, O ortho, S stereo, F "
      "screenshot, Ctrl+S saves, Escape closes");
  sub->add_option("scene", options->scene, "The scene file (JSON)")->required();
  sub->add_option("--size", options->size, "Window size WxH")->capture_default_str();
  sub->add_option("--save", options->save,
                  "Write the scene with the bookmarks captured and the camera's view here on Ctrl+S and on "
                  "closing");
  sub->add_option("--screenshots", options->screenshots, "Folder of the screenshots")->capture_default_str();
  sub->add_flag("--report", options->report, "Report the window, the camera's status and each action on stdout");
  return {sub, [options] { return RunView(*options); }};
}

}  // namespace vistaro::app
