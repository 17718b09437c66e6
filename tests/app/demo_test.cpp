// The demo as a fresh clone's user runs it, with a few small frames: it writes the frames,
// a video ffprobe reads (length, size, H.264), the contact sheet, the scene file and the
// animation files; the frames follow the road, each different from the one before, and
// each shows the pose the scene file's tracks give at its time.
#include "app_support.h"

#include "frame_renderer.h"
#include "json_lines.h"
#include "live_scene.h"
#include "scene_file.h"
#include "support/scratch_dir.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace app_test {
namespace {

using namespace vistaro::app;

constexpr int kFrames = 20;  // 2 s at 10 frames per second
constexpr int kWidth = 160, kHeight = 96;

// The demo runs once for the whole suite and the tests share its output through static members.
// They may run in any order, so a test must leave the files under Out() as they are; what it
// renders itself goes beside that folder.
class Demo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder has to exist before the run is started, because Out() reads dir_ while the
    // arguments are put together.
    dir_ = std::make_unique<test_support::ScratchDir>("app-demo");
    run_ = std::make_unique<ProgramRun>(RunVistaro(
        {"demo", "--out", Out().string(), "--size", "160x96", "--fps", "10", "--seconds", "2"}));
  }
  // Both are released when the suite ends instead of being left to the destruction of static
  // objects at exit.
  static void TearDownTestSuite() {
    run_.reset();
    dir_.reset();
  }
  // A fatal failure here keeps the test's body from running, so a failed demo run is reported with
  // its error text and not as a row of missing files.
  void SetUp() override {
    ASSERT_TRUE(dir_->ok());
    ASSERT_EQ(run_->status, 0) << run_->error;
  }
  static std::filesystem::path Out() { return dir_->path() / "out"; }
  // Judged by the demo's own message on stderr: the files count as available unless the program
  // said that they are not. The text must match the program's wording.
  static bool AnimationFilesAvailable() { return run_->error.find("animation files not available") == std::string::npos; }

  static std::unique_ptr<test_support::ScratchDir> dir_;
  static std::unique_ptr<ProgramRun> run_;
};
std::unique_ptr<test_support::ScratchDir> Demo::dir_;
std::unique_ptr<ProgramRun> Demo::run_;

TEST_F(Demo, WritesEveryOutputAndOneSummary) {
  // Frames are numbered from 0, so 20 frames end at 0019.png, and the check after the loop makes
  // sure that 0020.png was not written.
  for (int i = 0; i < kFrames; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", i);
    const Png frame = ReadPng(Out() / "frames" / name);
    ASSERT_TRUE(frame.ok()) << name;
    EXPECT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.height, kHeight);
  }
  EXPECT_FALSE(std::filesystem::exists(Out() / "frames" / "0020.png"));
  const Png sheet = ReadPng(Out() / "demo-sheet.png");
  // Four frames of 160 make 640, so the sheet has to be wider than the frames alone.
  EXPECT_GT(sheet.width, 4 * kWidth) << "a grid of four frames across";
  EXPECT_TRUE(std::filesystem::exists(Out() / "registry")) << "the components' private registry";
  // Plain progress lines (stderr is no terminal here), then one summary line.
  const std::vector<std::string> lines = Lines(run_->error);
  // This must be fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("vistaro: demo: 20 frames of 160x96 in ", 0), 0u) << lines.back();
  bool progress = false;
  // One matching line is enough; how many progress lines appear is left open.
  for (const std::string& line : lines) progress = progress || line.find("/20 frames, ") != std::string::npos;
  EXPECT_TRUE(progress) << run_->error;
}

TEST_F(Demo, VideoHasTheAnimationsLengthAndSize) {
  const std::string ffprobe = FindOnPath("ffprobe");
  if (ffprobe.empty()) GTEST_SKIP() << "ffprobe (Debian package ffmpeg) is not installed";
  // With -count_frames ffprobe decodes the stream, so nb_read_frames is a real count and not what
  // the container claims. The wrappers are switched off to get plain key=value lines, which are
  // split at the first equals sign below.
  const ProgramRun probe = RunProgram({ffprobe, "-v", "error", "-select_streams", "v:0", "-count_frames",
                                       "-show_entries", "stream=codec_name,width,height,nb_read_frames",
                                       "-show_entries", "format=duration", "-of", "default=noprint_wrappers=1",
                                       (Out() / "demo.mp4").string()});
  ASSERT_EQ(probe.status, 0) << probe.error;
  std::map<std::string, std::string> fields;
  for (const std::string& line : Lines(probe.output))
    if (const std::size_t eq = line.find('='); eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
  EXPECT_EQ(fields["codec_name"], "h264");
  EXPECT_EQ(fields["width"], "160");
  EXPECT_EQ(fields["height"], "96");
  EXPECT_EQ(fields["nb_read_frames"], "20");
  // The tolerance is a little more than one frame, which lasts 0.1 s at this rate.
  EXPECT_NEAR(std::stod(fields["duration"]), 2.0, 0.11);
}

TEST_F(Demo, WritesBothAnimationFiles) {
  if (!AnimationFilesAvailable()) GTEST_SKIP() << "the library has no animation files yet";
  for (const auto& [file, layout] : {std::pair{"demo.anim", "layout: current"}, {"demo-legacy.anim", "layout: legacy"}}) {
    SCOPED_TRACE(file);
    const ProgramRun info = RunVistaro({"anim", "info", (Out() / file).string(), "--scene", (Out() / "demo.json").string()});
    ASSERT_EQ(info.status, 0) << info.error;
    EXPECT_NE(info.output.find(layout), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("track \"Along the road\": camera"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("track \"Boat down the river\": layer"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("track \"Sun from morning to evening\": scene"), std::string::npos) << info.output;
    // Rendered with the file's animation, a frame shows what the demo's frame showed.
    const std::filesystem::path out = dir_->path() / (std::string(file) + "-render");
    // The end of a slice is not included, so 13:14 renders frame 13 alone. No size is given, yet
    // the pixels must equal the demo's, so the scene file has to carry the demo's frame size too.
    const ProgramRun render = RunVistaro({"anim", "render", (Out() / file).string(), (Out() / "demo.json").string(),
                                          "--out", out.string(), "--frames", "13:14"});
    ASSERT_EQ(render.status, 0) << render.error;
    const Png again = ReadPng(out / "frames" / "0013.png"), shown = ReadPng(Out() / "frames" / "0013.png");
    ASSERT_TRUE(again.ok() && shown.ok());
    EXPECT_EQ(again.rgb, shown.rgb);
  }
}

TEST_F(Demo, ConsecutiveFramesDiffer) {
  Png previous;
  for (int i = 0; i < kFrames; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", i);
    Png frame = ReadPng(Out() / "frames" / name);
    ASSERT_TRUE(frame.ok());
    // The first frame has nothing to be compared with.
    if (i > 0) {
      EXPECT_NE(frame.rgb, previous.rgb) << "frame " << i << " shows what frame " << i - 1 << " showed";
    }
    // The move comes last, since frame is empty of pixels afterwards.
    previous = std::move(frame);
  }
}

struct LoggedPose {
  int frame;
  CameraPose pose;
};

// Column 0 is the frame number, 2 to 4 the observer, 5 to 7 the target, then azimuth, inclination,
// roll and distance; column 1 is not used. Reading stops at the first row without exactly 12
// fields, and a file that cannot be opened gives an empty list, so callers have to check what they
// got.
std::vector<LoggedPose> ReadCameraLog(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // the header
  std::vector<LoggedPose> poses;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::vector<double> v;
    for (std::string field; std::getline(fields, field, ',');) v.push_back(std::stod(field));
    if (v.size() != 12) break;
    CameraPose p;
    p.observer = {v[2], v[3], v[4]};
    p.target = {v[5], v[6], v[7]};
    p.azimuth = v[8];
    p.inclination = v[9];
    p.roll = v[10];
    p.distance = v[11];
    poses.push_back({int(v[0]), p});
  }
  return poses;
}

// Each frame's camera is the pose the tracks of the written scene file give at its time,
// played again here through the environment's player.
TEST_F(Demo, EachFrameShowsTheTracksPose) {
  SceneDocument doc;
  // The reader returns an error or nothing, so false means success here.
  ASSERT_FALSE(ReadSceneFile(Out() / "demo.json", &doc));
  ASSERT_EQ(doc.tracks.size(), 3u);
  LiveScene live;
  std::string error;
  // The scene was written to Out(), so that folder is passed as the base for its data files.
  ASSERT_TRUE(BuildScene(doc, Out(), &live, &error)) << error;
  ASSERT_EQ(FrameCount(live, 10), kFrames);
  const std::vector<LoggedPose> logged = ReadCameraLog(Out() / "demo-camera.csv");
  // Without this count a log cut short would pass, as the loop below checks just the poses it is
  // given.
  ASSERT_EQ(logged.size(), std::size_t(kFrames));
  for (const LoggedPose& l : logged) {
    SCOPED_TRACE("frame " + std::to_string(l.frame));
    // Each call moves the same live camera, so its pose has to be read before the next frame is
    // played.
    ASSERT_EQ(live.player->PlayFrame(l.frame, 10, nullptr), S_OK);
    const CameraPose p = PoseOf(live.MainCamera());
    EXPECT_NEAR(p.observer.x, l.pose.observer.x, 1e-6);
    EXPECT_NEAR(p.observer.y, l.pose.observer.y, 1e-6);
    EXPECT_NEAR(p.observer.z, l.pose.observer.z, 1e-6);
    EXPECT_NEAR(p.target.x, l.pose.target.x, 1e-6);
    EXPECT_NEAR(p.target.y, l.pose.target.y, 1e-6);
    EXPECT_NEAR(p.target.z, l.pose.target.z, 1e-6);
    EXPECT_NEAR(p.roll, l.pose.roll, 1e-9);
  }
}

// The camera flies along the road 60 m above it (times the exaggeration), from its start
// towards its end, looking the way the road goes.
TEST_F(Demo, TheCameraFollowsTheRoad) {
  JsonValue road;
  std::ifstream in(Out() / "data" / "road.geojson");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(ParseJson(text, &road));
  // Takes the first feature's geometry, whose coordinates are a flat list of [x, y, z] points.
  const JsonValue& coordinates =
      *road.Find("features")->items.at(0).Find("geometry")->Find("coordinates");
  std::vector<Vec3> line;
  for (const JsonValue& v : coordinates.items) line.push_back({v.items[0].number, v.items[1].number, v.items[2].number});
  ASSERT_GT(line.size(), 10u);
  SceneDocument doc;
  ASSERT_FALSE(ReadSceneFile(Out() / "demo.json", &doc));
  // The observer's height includes the vertical exaggeration and the road's heights do not, so the
  // observer's z is divided by this factor before the two are compared.
  const double ve = doc.settings.verticalExaggeration;

  // Starts below zero so that a first frame at the very start of the road, at 0, still counts as
  // moving on. With an empty log it stays -1 and the last check fails.
  double travelled = -1;
  for (const LoggedPose& l : ReadCameraLog(Out() / "demo-camera.csv")) {
    SCOPED_TRACE("frame " + std::to_string(l.frame));
    // The nearest point of the road, in the plan, and how far along the road it lies.
    double best = INFINITY, along = 0, at = 0, height = 0, heading = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const Vec3 &a = line[i], &b = line[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      // The observer is projected onto the segment and held between its ends. For a segment from
      // (0, 0) to (100, 0) and an observer at (30, 4), t is 3000 / 10000 = 0.3, the distance d is
      // 4 and the place is 30 past the segment's start.
      const double t = std::clamp(((l.pose.observer.x - a.x) * dx + (l.pose.observer.y - a.y) * dy) / (length * length), 0.0, 1.0);
      const double d = std::hypot(l.pose.observer.x - a.x - t * dx, l.pose.observer.y - a.y - t * dy);
      if (d < best) {
        best = d;
        at = along + t * length;
        height = a.z + t * (b.z - a.z);
        heading = std::atan2(dy, dx);
      }
      // Added after the comparison, because along must be the length of the road before the
      // current segment when at is worked out.
      along += length;
    }
    EXPECT_LT(best, 10) << "metres off the road";
    // Accepts heights from 53.4 to 65.4 above the road.
    EXPECT_NEAR(l.pose.observer.z / ve - height, 60 - 0.6, 6) << "metres above the road";
    EXPECT_GT(at, travelled) << "the camera moves on along the road";
    travelled = at;
    const double looking = std::atan2(l.pose.target.y - l.pose.observer.y, l.pose.target.x - l.pose.observer.x);
    // The remainder brings the difference of the angles into -pi to pi. Looking 3.1 and heading
    // -3.1 differ by 6.2, which becomes about -0.08 and passes, as the two directions almost
    // agree.
    EXPECT_LT(std::fabs(std::remainder(looking - heading, 2 * M_PI)), 0.6) << "the camera looks along the road";
  }
  // The place is measured along the road, which is at least as long as the straight line between
  // its ends, the length used here.
  EXPECT_GT(travelled, 0.9 * (std::hypot(line.back().x - line.front().x, line.back().y - line.front().y)))
      << "the flight reaches the road's end";
}

}  // namespace
}  // namespace app_test
