// vistaro track-from-path SCENE.json PATH_FILE [NAME=VALUE ...]: a track built by the
// library from the first line of any file GDAL's vector drivers read (a GPX track, a
// GeoJSON line): a fly-through of the default camera, or with --layer a layer moved along
// the path. The scene with its new track is written as a scene file, its animation as an
// animation file.
#include "animation_files.h"
#include "command.h"
#include "scene_file.h"
#include "scene_loading.h"

namespace vistaro::app {

namespace {

// An empty layer means that the default camera is flown, and an empty out that the prefix is
// derived from the scene's name. The legacy flag affects the animation file alone, not the JSON.
struct TrackOptions {
  std::string scene;
  std::string path;
  std::string layer;
  std::string out;
  bool legacy = false;
  std::vector<std::string> settings;
};

int RunTrackFromPath(const TrackOptions& options) {
  SceneDocument doc;
  LiveScene live;
  if (!OpenScene(options.scene, &doc, &live)) return kExitBadInput;
  IHostLayer* layer = nullptr;
  // The lookup happens only when a name was given. Without one, layer stays null, which
  // BuildTrackFromPath takes as flying the camera; an unknown name must therefore stop here
  // instead of falling through as null.
  if (!options.layer.empty() && !(layer = live.FindLayer(options.layer)))
    return Fail(options.scene + ": no layer is called \"" + options.layer + "\"");
  ComPtr<IGeoPointCollection> path;
  const HRESULT hr = vistaro::ReadVectorPath(live.scene(), options.path.c_str(), path.put());
  if (FAILED(hr)) {
    // Three causes get wording of their own, and each other failure is reported as unreadable
    // vector data.
    const char* why = hr == VISTARO_E_FILE_NOT_FOUND ? "the file does not exist"
                      : hr == VISTARO_E_WRONG_KIND  ? "the file holds no line of two or more vertices"
                      : hr == VISTARO_E_PROJECTION  ? "the line cannot be transformed into the scene's reference"
                                                    : "the file cannot be read as vector data";
    return Fail(options.path + ": " + why);
  }
  std::string error;
  if (!BuildTrackFromPath(live, path.get(), layer, options.settings, &error)) return Fail(options.path + ": " + error);
  // The new track exists only in the live scene so far. It has to be copied into doc before the
  // scene file is written, or the JSON would lack it.
  if (FAILED(CaptureTracks(live, &doc))) return Fail("the tracks cannot be read back");

  const std::filesystem::path scene(options.scene);
  // Without --out, scenes/alps.json gives the prefix scenes/alps-track. Both extensions are
  // appended to the text, so a prefix such as tour.v2 keeps its dot.
  const std::string prefix =
      options.out.empty() ? (scene.parent_path() / (scene.stem().string() + "-track")).string() : options.out;
  // File names in the document are relative to the scene's folder, while the new file may lie in
  // another one. They are rebased before writing: for --out results/tour the target folder is
  // results.
  RebaseFileNames(&doc, scene.parent_path(), std::filesystem::path(prefix).parent_path());
  if (!WriteSceneFile(prefix + ".json", doc, &error)) return Fail(prefix + ".json: " + error);
  std::printf("%s.json: the scene with %zu tracks\n", prefix.c_str(), doc.tracks.size());
  // The scene file is already written at this point. A library without animation files therefore
  // only causes a note and the command still succeeds, whereas a failed save gives kExitBadInput.
  switch (SaveAnimation(live, prefix + ".anim", options.legacy, &error)) {
    case AnimationFileResult::Done: std::printf("%s.anim: its animation\n", prefix.c_str()); break;
    case AnimationFileResult::NotAvailable: Note(error); break;
    case AnimationFileResult::Failed: return Fail(error);
  }
  return kExitSuccess;
}

}  // namespace

Command AddTrackFromPathCommand(CLI::App& app) {
  // Shared with the lambda below, because parsing fills the fields after this function has
  // returned.
  auto options = std::make_shared<TrackOptions>();
  CLI::App* sub = app.add_subcommand(
      "track-from-path",
      "Build a track from the first line of a vector file (GPX, GeoJSON, ...) and save the scene and its "
      "animation");
  sub->add_option("scene", options->scene, "The scene file (JSON)")->required();
  sub->add_option("path", options->path, "A vector file whose first line is the path")->required();
  // Being a vector, this positional takes the remaining words, so several NAME=VALUE settings may
  // follow the path.
  sub->add_option("settings", options->settings,
                  "Options of the track builder: offset=N, path-mode=fly-through|observer|target, "
                  "look-ahead=N, orientation-modes=AZ,INCL,ROLL, orientation=AZ,INCL,ROLL (degrees), "
                  "roll-factor=N, reuse=yes|no, name=TEXT");
  sub->add_option("--layer", options->layer, "Move this layer along the path (default: fly the camera)");
  sub->add_option("--out", options->out, "Output prefix: PREFIX.json and PREFIX.anim (default: SCENE-track)");
  sub->add_flag("--legacy", options->legacy, "Write the animation file in the legacy layout");
  return {sub, [options] { return RunTrackFromPath(*options); }};
}

}  // namespace vistaro::app
