// vistaro anim info FILE.anim [--scene SCENE.json]: what an animation file holds (its
// streams and layout, the tracks with their keyframes, the play settings), read into the
// scene (or, without one, a scene with a main viewer only). vistaro anim render FILE.anim
// SCENE.json: the scene rendered with the file's animation in place of its own.
#include "animation_files.h"
#include "command.h"
#include "keyframe_properties.h"
#include "render_output.h"
#include "scene_loading.h"

#include "platform/storage.h"
#include "platform/text.h"

#include <cstdio>

namespace vistaro::app {

namespace {

// Shared by both subcommands. The info command has no options for out and frames, so they stay
// empty there; an empty scene makes LoadInto build a bare one.
struct AnimOptions {
  std::string file;
  std::string scene;
  std::string out;
  std::string frames;
};

// Formats one keyframe value by the type it holds. The enum test has to come first, because an
// enum is stored as an int32 and would otherwise print as a plain number. A value of no listed
// type gives an empty string.
std::string Text(ValueKind kind, const Value& v) {
  char buffer[160];
  if (kind == ValueKind::Enum && std::holds_alternative<std::int32_t>(v))
    return std::get<std::int32_t>(v) == std::int32_t(Projection::Ortho) ? "ortho" : "perspective";
  if (auto* p = std::get_if<Vec3>(&v)) {
    std::snprintf(buffer, sizeof buffer, "(%.6g, %.6g, %.6g)", p->x, p->y, p->z);
  } else if (auto* r = std::get_if<Rect>(&v)) {
    std::snprintf(buffer, sizeof buffer, "[%.6g, %.6g, %.6g, %.6g]", (*r)[0], (*r)[1], (*r)[2], (*r)[3]);
  } else if (auto* c = std::get_if<Color>(&v)) {
    std::snprintf(buffer, sizeof buffer, "rgb(%d, %d, %d)", c->red, c->green, c->blue);
  } else if (auto* d = std::get_if<double>(&v)) {
    std::snprintf(buffer, sizeof buffer, "%.6g", *d);
  } else if (auto* l = std::get_if<std::int32_t>(&v)) {
    std::snprintf(buffer, sizeof buffer, "%d", int(*l));
  } else if (auto* b = std::get_if<bool>(&v)) {
    std::snprintf(buffer, sizeof buffer, "%s", *b ? "yes" : "no");
  } else {
    buffer[0] = 0;
  }
  return buffer;
}

// The file's streams and its layout; false when it is no compound file.
bool PrintStreams(const std::string& file) {
  ComPtr<IStorage> storage;
  const std::u16string path = platform::Utf8ToUtf16(file);
  // No write access is asked for in the mode, so listing the streams leaves the file as it is.
  HRESULT hr = StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED, nullptr, 0, storage.put());
  if (FAILED(hr)) return false;
  ComPtr<IEnumSTATSTG> elements;
  if (FAILED(storage->EnumElements(0, nullptr, 0, elements.put())) || !elements) return false;
  STATSTG stat{};
  ULONG fetched = 0;
  bool sequences = false, current = false;
  std::printf("streams:\n");
  // Fetches one element at a time; at the end Next no longer returns S_OK, which stops the loop.
  while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
    const std::string name = String(stat.pwcsName).utf8();
    // The enumerator allocates each name and the caller must free it; the text was copied into
    // name beforehand.
    CoTaskMemFree(stat.pwcsName);
    std::printf("  %s (%llu bytes)\n", name.c_str(), (unsigned long long)stat.cbSize.QuadPart);
    sequences = sequences || name == "Sequences";
    current = current || name == "Animation" || name == "ZEPHRA Animation";
  }
  // A Sequences element decides for legacy even when an Animation element is present too. With
  // neither, the layout is reported as unknown, yet the function still returns true, since the
  // file did open as a compound file.
  std::printf("layout: %s\n", sequences ? "legacy (Sequences, AnimationEnvironment)"
                              : current ? "current (Animation)"
                                        : "unknown");
  return true;
}

void PrintAnimation(const SceneDocument& doc) {
  for (const Track& t : doc.tracks) {
    // A track without an object name gets a remark only when it is a camera track. The temporary
    // strings behind the c_str() calls live until printf returns.
    std::printf("track \"%s\": %s%s, %s, %zu keyframes\n", t.name.c_str(), std::string(TrackTypeName(t.type)).c_str(),
                t.object.empty() ? (t.type == TrackType::Camera ? " (the default camera)" : "")
                                 : (" of \"" + t.object + "\"").c_str(),
                t.enabled ? "enabled" : "disabled", t.keyframes.size());
    const auto table = PropertiesOf(t.type);
    for (const Keyframe& k : t.keyframes) {
      std::string values;
      // Value i belongs to property i of the track type's table, so the index is bounded by the
      // shorter of the two. A monostate marks a property the keyframe holds no value for, and it
      // is left out of the line.
      for (std::size_t i = 0; i < k.values.size() && i < table.size(); ++i)
        if (!std::holds_alternative<std::monostate>(k.values[i]))
          values += " " + std::string(table[i].name) + "=" + Text(table[i].kind, k.values[i]);
      std::printf("  %10.6f  \"%s\"%s\n", k.time, k.name.c_str(), values.c_str());
    }
  }
  const PlaySettings& p = doc.play;
  const char* selection = p.selection == Selection::AllTracks      ? "all tracks"
                          : p.selection == Selection::TracksOfType ? "the tracks of a type"
                                                                   : "the selected tracks";
  std::printf("play: %g s per pass, interval %g .. %g, %d pass%s%s%s, %s\n", p.duration, p.first, p.last, p.passes,
              p.passes == 1 ? "" : "es", p.loop ? ", looping" : "", p.reverse ? ", reversed" : "", selection);
}

// The scene (or a bare one) with the file's animation in place of its own.
bool LoadInto(const AnimOptions& options, SceneDocument* doc, LiveScene* live, int* status) {
  *status = kExitBadInput;
  if (!options.scene.empty()) {
    if (!OpenScene(options.scene, doc, live)) return false;
  } else {
    std::string error;
    // Fail prints the message and its exit code is dropped by the comma; the caller gets false,
    // with status still at kExitBadInput.
    if (!BuildScene(*doc, ".", live, &error)) return Fail(error), false;
  }
  // The scene's own tracks have to go before the load, otherwise they could play and be listed
  // next to the file's.
  com_query<IHostAnimationTracks>(live->scene())->RemoveAllTracks();
  std::string error;
  switch (LoadAnimation(*live, options.file, &error)) {
    case AnimationFileResult::Done: break;
    case AnimationFileResult::NotAvailable:
      // This case returns false with a success status, the only such pairing. RunInfo passes it on
      // as exit code 0, having already printed the streams; RunAnimRender turns it into a failure.
      Note(error);
      *status = kExitSuccess;
      return false;
    case AnimationFileResult::Failed:
      Fail(error + (options.scene.empty() ? " (give --scene: the scene whose layers and viewers its tracks animate)"
                                          : ""));
      return false;
  }
  // PrintAnimation works from doc rather than from the live scene, so the loaded tracks must be
  // copied back into it.
  if (FAILED(CaptureTracks(*live, doc))) return Fail(options.file + ": the tracks cannot be read"), false;
  return true;
}

int RunInfo(const AnimOptions& options) {
  // Runs before any scene is built, so the streams and layout are shown even when loading the
  // animation fails afterwards.
  if (!PrintStreams(options.file)) return Fail(options.file + ": no animation file (not a compound file)");
  SceneDocument doc;
  LiveScene live;
  int status = kExitSuccess;
  if (!LoadInto(options, &doc, &live, &status)) return status;
  PrintAnimation(doc);
  return kExitSuccess;
}

int RunAnimRender(const AnimOptions& options) {
  SceneDocument doc;
  LiveScene live;
  int status = kExitSuccess;
  // A success status here means that animation files are not available. Nothing can be rendered
  // then, so the command still has to end with kExitBadInput.
  if (!LoadInto(options, &doc, &live, &status)) return status == kExitSuccess ? kExitBadInput : status;
  // A legacy file carries no track selection: its tracks all play.
  ComPtr<IObjectArray> selected;
  // Both start at 0, so a selection that cannot be fetched counts as an empty one.
  LONG option = 0, count = 0;
  live.environment->GetSelectionOption(&option);
  if (SUCCEEDED(live.environment->GetTrackSelection(selected.put())) && selected) selected->GetCount(&count);
  // Playing selected tracks with none selected would animate nothing, so the option becomes all
  // tracks. A file with two selected tracks has count 2 and keeps its selection.
  if (option == LONG(Selection::Tracks) && count == 0) live.environment->SetSelectionOption(LONG(Selection::AllTracks));
  RenderRequest request;
  const std::filesystem::path file(options.file);
  // Without --out, flights/alps.anim is rendered into flights/alps-render, and the stem is alps.
  request.folder = options.out.empty() ? file.parent_path() / (file.stem().string() + "-render") : std::filesystem::path(options.out);
  request.stem = file.stem().string();
  // Size and rate come from the document, as this subcommand has no options to override them.
  request.width = doc.play.width;
  request.height = doc.play.height;
  request.framesPerSecond = doc.play.framesPerSecond;
  // Without --frames the request keeps the default first and last of RenderRequest.
  if (!options.frames.empty() && !ParseFrameRange(options.frames, &request.first, &request.last))
    return Fail("--frames " + options.frames + ": give A:B, A:, or :B with A < B");
  RenderResult result;
  std::string error;
  if (!RenderToFolder(live, request, &result, &error)) return Fail(options.file + ": " + error);
  std::fprintf(stderr, "vistaro: anim render: %d of %d frames in %.1f s -> %s\n", result.frames, result.total,
               result.seconds, request.folder.string().c_str());
  return kExitSuccess;
}

}  // namespace

Command AddAnimCommand(CLI::App& app) {
  CLI::App* anim = app.add_subcommand("anim", "Animation files: what they hold, and rendering them");
  // Exactly one of info and render must be given; the choice in the returned lambda relies on it.
  anim->require_subcommand(1, 1);
  // The options are bound by reference while parsing, which happens after this function has
  // returned. Shared pointers captured by the lambda keep them alive until the command has run.
  auto info = std::make_shared<AnimOptions>();
  CLI::App* infoCommand = anim->add_subcommand("info", "Streams, layout, tracks, keyframes and play settings of "
                                                       "an animation file");
  infoCommand->add_option("file", info->file, "The animation file")->required();
  infoCommand->add_option("--scene", info->scene, "The scene whose layers and viewers the tracks animate");
  auto render = std::make_shared<AnimOptions>();
  CLI::App* renderCommand = anim->add_subcommand("render", "Render a scene file with an animation file's animation");
  renderCommand->add_option("file", render->file, "The animation file")->required();
  renderCommand->add_option("scene", render->scene, "The scene file (JSON)")->required();
  renderCommand->add_option("--out", render->out, "Output folder (default: FILE-render beside the file)");
  renderCommand->add_option("--frames", render->frames, "Render only frames A to B-1 (A:B, A:, :B)");
  // One Command covers both subcommands: as one of them is required, info not being parsed means
  // that render was.
  return {anim, [infoCommand, info, render] { return infoCommand->parsed() ? RunInfo(*info) : RunAnimRender(*render); }};
}

}  // namespace vistaro::app
