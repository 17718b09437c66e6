// vistaro render SCENE.json: the scene's animation rendered into frames, a video and a
// contact sheet. --frames A:B renders frames A to B-1 alone (frames and their camera log,
// no video), so that a long animation is shared out between processes or machines: frames
// depend on the scene file alone.
#include "command.h"
#include "render_output.h"
#include "scene_file.h"
#include "scene_loading.h"

namespace vistaro::app {

namespace {

// Empty strings and a zero rate mean that the option was not given, and RunRender then falls back
// on the scene file or on a derived name.
struct RenderOptions {
  std::string scene;
  std::string out;
  std::string frames;
  std::string size;
  int framesPerSecond = 0;
};

int RunRender(const RenderOptions& options) {
  SceneDocument doc;
  LiveScene live;
  if (!OpenScene(options.scene, &doc, &live)) return kExitBadInput;
  RenderRequest request;
  const std::filesystem::path scene(options.scene);
  // Without --out, scenes/alps.json is rendered into scenes/alps-render. The stem alps is passed
  // on separately below.
  request.folder = options.out.empty() ? scene.parent_path() / (scene.stem().string() + "-render") : std::filesystem::path(options.out);
  request.stem = scene.stem().string();
  request.width = doc.play.width;
  request.height = doc.play.height;
  // Zero stands for no --fps, so the scene's own rate is used; a given rate of 50 replaces a
  // scene's 25.
  request.framesPerSecond = options.framesPerSecond > 0 ? options.framesPerSecond : doc.play.framesPerSecond;
  // The scene's size is already in the request, and a valid --size overwrites both numbers. A
  // malformed one ends the command before anything is rendered.
  if (!options.size.empty() && !ParseFrameSize(options.size, &request.width, &request.height))
    return Fail("--size " + options.size + ": give WxH, each " + std::to_string(kMinFrameSide) + " .. " +
                std::to_string(kMaxFrameSide));
  // The end is exclusive: 0:100 and 100:200 are neighbouring slices that share no frame. Without
  // the option, the defaults of RenderRequest stand.
  if (!options.frames.empty() && !ParseFrameRange(options.frames, &request.first, &request.last))
    return Fail("--frames " + options.frames + ": give A:B, A:, or :B with A < B");
  RenderResult result;
  std::string error;
  if (!RenderToFolder(live, request, &result, &error)) return Fail(options.scene + ": " + error);
  // An empty encoder name is taken to mean that no video was made, and the line then says so.
  std::fprintf(stderr, "vistaro: render: %d of %d frames of %dx%d in %.1f s -> %s%s\n", result.frames,
               result.total, request.width, request.height, result.seconds, request.folder.string().c_str(),
               result.encoder.empty() ? " (frames only)" : "");
  return kExitSuccess;
}

}  // namespace

Command AddRenderCommand(CLI::App& app) {
  // Parsing writes into these fields after this function has returned, so the lambda shares
  // ownership of them.
  auto options = std::make_shared<RenderOptions>();
  CLI::App* sub = app.add_subcommand("render", "Render a scene file's animation into frames, a video and a "
                                              "contact sheet");
  sub->add_option("scene", options->scene, "The scene file (JSON)")->required();
  sub->add_option("--out", options->out, "Output folder (default: SCENE-render beside the scene file)");
  sub->add_option("--frames", options->frames,
                  "Render only frames A to B-1 (A:B, A:, :B); slices of one animation may run in parallel "
                  "into the same folder");
  sub->add_option("--size", options->size, "Frame size WxH (default: the scene's)");
  // The check applies to a rate typed by the user, so the default 0 can still signal that none was
  // given.
  sub->add_option("--fps", options->framesPerSecond, "Frames per second (default: the scene's)")
      ->check(CLI::Range(1, kMaxFramesPerSecond));
  return {sub, [options] { return RunRender(*options); }};
}

}  // namespace vistaro::app
