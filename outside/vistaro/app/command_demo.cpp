// vistaro demo: the built-in scene flown through end to end. The scene (terrain, river,
// road, buildings, a boat) is made, the components are registered into a registry of the
// output folder's own, the library builds a camera track from the road (banking into the
// turns) and a layer track moving the boat down the river, a scene track turns the sun
// from morning to evening, three bookmarks are captured, and the animation is played
// through the environment's player into frames, a video and a contact sheet. The scene and
// its animation are written too: demo.json (render it again with `vistaro render`),
// demo.anim and demo-legacy.anim.
#include "animation_files.h"
#include "command.h"
#include "demo_scene.h"
#include "keyframe_values.h"
#include "live_scene.h"
#include "render_output.h"
#include "scene_file.h"

#include "platform/text.h"
#include "vistaro/registration.h"

#include <cstdlib>

namespace vistaro::app {

namespace {

struct DemoOptions {
  std::string out = "vistaro-demo";
  std::string size = "800x450";
  int framesPerSecond = 25;
  double seconds = 12;
};

// The sun from morning (low in the east, warm light) through noon to evening (low in
// the west), with the sky's colour.
Track SunTrack(double end) {
  Track t;
  t.name = "Sun from morning to evening";
  t.type = TrackType::Scene;
  t.activeProperties = {1, 2, 3, 4};
  struct Key {
    const char* name;
    double time;
    int azimuth, inclination, contrast;
    Color sky;
  };
  const Key keys[] = {{"Morning", 0, 80, 8, 45, {250, 200, 150}},
                      {"Noon", end / 2, 180, 62, 70, {140, 185, 240}},
                      {"Evening", end, 280, 6, 40, {240, 140, 100}}};
  for (const Key& k : keys) {
    Keyframe key;
    key.name = k.name;
    key.time = k.time;
    key.values.assign(PropertiesOf(TrackType::Scene).size(), Value{});
    key.values[1] = std::int32_t(k.azimuth);
    key.values[2] = std::int32_t(k.inclination);
    key.values[3] = std::int32_t(k.contrast);
    key.values[4] = k.sky;
    t.keyframes.push_back(key);
  }
  return t;
}

double LastTime(const Track& track) { return track.keyframes.empty() ? 1 : track.keyframes.back().time; }

int RunDemo(const DemoOptions& options) {
  int width = 0, height = 0;
  if (!ParseFrameSize(options.size, &width, &height))
    return Fail("--size " + options.size + ": give WxH, each " + std::to_string(kMinFrameSide) + " .. " +
                std::to_string(kMaxFrameSide));
  const std::filesystem::path folder = options.out;
  std::error_code ec;
  std::filesystem::create_directories(folder / "registry", ec);
  if (ec) return Fail(folder.string() + ": cannot be made: " + ec.message());

  // A registry of the demo's own, so that the user's stays untouched.
  setenv("STRATIX_REGISTRY_DIR", std::filesystem::absolute(folder / "registry").c_str(), 1);
  if (FAILED(vistaro::RegisterComponents())) return Fail("the components cannot be registered");

  DemoScene demo;
  std::string error;
  if (!MakeDemoScene(folder, &demo, &error)) return Fail(error);
  SceneDocument& doc = demo.document;
  doc.play.duration = options.seconds;
  doc.play.framesPerSecond = options.framesPerSecond;
  doc.play.width = width;
  doc.play.height = height;

  LiveScene live;
  if (!BuildScene(doc, folder, &live, &error)) return Fail(error);

  // The camera flies 60 m above the road looking 9 degrees down, banking into its turns;
  // the boat goes down the river.
  ComPtr<IGeoPointCollection> road = MakePolyline(demo.road);
  ComPtr<IGeoPointCollection> river = MakePolyline(demo.river);
  if (!road || !river) return Fail("the paths cannot be made");
  if (!BuildTrackFromPath(live, road.get(), nullptr,
                          {"name=Along the road", "offset=60", "look-ahead=0.12", "orientation-modes=2,1,2",
                           "orientation=0,-9,0", "roll-factor=0.4"},
                          &error) ||
      !BuildTrackFromPath(live, river.get(), live.FindLayer(kDemoBoatLayer),
                          {"name=Boat down the river", "look-ahead=0.02"}, &error))
    return Fail(error);
  if (FAILED(CaptureTracks(live, &doc))) return Fail("the tracks cannot be read back");
  const double end = LastTime(doc.tracks.front());
  const Track sun = SunTrack(end);
  if (!AddTrack(&live, doc, sun, &error)) return Fail(error);
  doc.tracks.push_back(sun);
  doc.play.first = 0;
  doc.play.last = end;
  doc.play.selection = Selection::AllTracks;
  if (!ApplyPlaySettings(&live, doc, &error)) return Fail(error);

  // Three bookmarks along the way.
  const std::pair<const char*, double> marks[] = {{"Setting out", 0}, {"Over the river", end * 0.45},
                                                  {"Journey's end", end}};
  for (const auto& [name, time] : marks) {
    ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
    if (!bookmark || FAILED(live.player->EvaluateAt(time)) ||
        bookmark->CaptureCamera(live.MainCamera()) != S_OK ||
        FAILED(bookmark->SetName(BString(platform::Utf8ToUtf16(name).c_str()).get())))
      return Fail(std::string("the bookmark \"") + name + "\" cannot be captured");
    live.bookmarks.push_back(bookmark);
  }
  CaptureBookmarks(live, &doc);

  const std::filesystem::path sceneFile = folder / "demo.json";
  if (!WriteSceneFile(sceneFile, doc, &error)) return Fail(sceneFile.string() + ": " + error);
  std::string animations;
  for (const bool legacy : {false, true}) {
    const std::string path = (folder / (legacy ? "demo-legacy.anim" : "demo.anim")).string();
    switch (SaveAnimation(live, path, legacy, &error)) {
      case AnimationFileResult::Done: animations += ", " + path; break;
      case AnimationFileResult::NotAvailable: Note(error); break;
      case AnimationFileResult::Failed: return Fail(error);
    }
    if (error == kAnimationFilesNotAvailable) break;
  }

  RenderRequest request;
  request.folder = folder;
  request.stem = "demo";
  request.width = width;
  request.height = height;
  request.framesPerSecond = options.framesPerSecond;
  RenderResult result;
  if (!RenderToFolder(live, request, &result, &error)) return Fail(error);
  std::fprintf(stderr,
               "vistaro: demo: %d frames of %dx%d in %.1f s (%.1f fps) -> %s: frames/, demo.mp4 (%s), "
               "demo-sheet.png, demo.json%s\n",
               result.frames, width, height, result.seconds, result.frames / std::max(result.seconds, 1e-9),
               folder.string().c_str(), result.h264 ? "H.264" : result.encoder.c_str(), animations.c_str());
  return kExitSuccess;
}

}  // namespace

Command AddDemoCommand(CLI::App& app) {
  auto options = std::make_shared<DemoOptions>();
  CLI::App* sub = app.add_subcommand("demo", "Render the built-in fly-through: frames, video, contact sheet, scene "
                                            "and animation files");
  sub->add_option("--out", options->out, "Output folder")->capture_default_str();
  sub->add_option("--size", options->size, "Frame size WxH")->capture_default_str();
  sub->add_option("--fps", options->framesPerSecond, "Frames per second")
      ->check(CLI::Range(1, kMaxFramesPerSecond))
      ->capture_default_str();
  sub->add_option("--seconds", options->seconds, "Length of the animation")
      ->check(CLI::Range(0.1, kMaxDuration))
      ->capture_default_str();
  return {sub, [options] { return RunDemo(*options); }};
}

}  // namespace vistaro::app
