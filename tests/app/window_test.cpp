// The viewer window under a virtual X server (Xvfb), driven by synthetic input (xdotool,
// through the XTEST extension): a drag orbits the camera and a wheel turn zooms it, the
// status line says by how much, and the screenshots show the red box turn and grow as the
// camera says; a bookmark captured with B is zoomed to with 1 and comes back in the saved
// scene; O shows the top view, S the two eyes side by side. Skipped when
// Xvfb, xdotool or OpenGL on the X server are not there.
#include "app_support.h"

#include "scene_file.h"
#include "support/files.h"
#include "support/scratch_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace app_test {
namespace {

using namespace vistaro::app;

// A flat green ground, a red box 200 wide from east to west and 40 from south to north,
// seen from the south.
const char* kScene = R"({
  "vistaroScene": 1,
  "sceneGraph": {"background": [40, 60, 160], "sunAzimuth": 180, "sunInclination": 60},
  "layers": [
    {"name": "ground", "type": "terrain",
     "procedural": {"columns": 33, "rows": 33, "cellSize": 50, "originX": -800, "originY": -800, "height": 0},
     "ramp": [{"height": 0, "color": [40, 140, 40]}]},
    {"name": "box", "type": "box", "bounds": [-100, -20, 0, 100, 20, 60], "color": [230, 30, 30]}
  ],
  "viewers": [{"caption": "Main",
               "view": {"target": [0, 0, 30], "azimuth": 180, "inclination": 30, "distance": 900}}]
})";

struct Status {
  double azimuth = NAN, inclination = NAN, distance = NAN;
  std::string line;
};

bool ParseStatus(const std::string& line, Status* s) {
  s->line = line;
  return std::sscanf(line.c_str(), "view azimuth %lf inclination %lf distance %lf", &s->azimuth, &s->inclination,
                     &s->distance) == 3;
}

struct RedArea {
  int pixels = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  double centreX = 0, centreY = 0;
};

RedArea Red(const Png& png) {
  RedArea a;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      const std::uint8_t* p = png.At(x, y);
      if (p[0] > 120 && p[1] < 80 && p[2] < 80) {
        ++a.pixels;
        a.left = std::min(a.left, x);
        a.right = std::max(a.right, x);
        a.top = std::min(a.top, y);
        a.bottom = std::max(a.bottom, y);
        a.centreX += x;
        a.centreY += y;
      }
    }
  if (a.pixels) {
    a.centreX /= a.pixels;
    a.centreY /= a.pixels;
  }
  return a;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = FindOnPath("Xvfb");
    xdotool_ = FindOnPath("xdotool");
    if (xvfb.empty() || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool (Debian packages xvfb, xdotool) missing";
    ASSERT_TRUE(dir_.ok());
    // Xvfb picks a free display and writes its number to fd 3.
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    server_ = std::make_unique<BackgroundProgram>(
        std::vector<std::string>{xvfb, "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp"},
        std::vector<std::pair<std::string, std::string>>{}, pipes[1]);
    close(pipes[1]);
    std::string number;
    char c;
    while (read(pipes[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipes[0]);
    if (number.empty()) GTEST_SKIP() << "Xvfb did not start";
    display_ = ":" + number;

    scene_ = dir_.path() / "scene.json";
    test_support::WriteFileBytes(scene_, kScene);
    std::vector<std::pair<std::string, std::string>> environment{{"DISPLAY", display_}};
#ifdef STRATIX_SANITIZE
    // The X server's OpenGL driver, unloaded when the window closes, leaves allocations
    // that the leak checker reports from a module no suppression can name any more; the
    // program's own code is leak-checked by the headless tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.emplace_back("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
#endif
    viewer_ = std::make_unique<BackgroundProgram>(
        std::vector<std::string>{VistaroProgram(), "view", scene_.string(), "--size", "320x240", "--report",
                                 "--screenshots", dir_.path().string(), "--save", (dir_.path() / "saved.json").string()},
        environment);
    std::string line;
    if (!viewer_->ReadLine(&line, 20) || std::sscanf(line.c_str(), "window %d %d", &x_, &y_) != 2) {
      const int status = viewer_->Wait(5);
      GTEST_SKIP() << "no OpenGL window on Xvfb (vistaro view ended with " << status << ")";
    }
  }

  void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), xdotool_);
    const ProgramRun run = RunProgram(args, {{"DISPLAY", display_}});
    ASSERT_EQ(run.status, 0) << run.error;
  }
  std::string At(int local) const { return std::to_string(local); }
  std::string X(int local) const { return std::to_string(x_ + local); }
  std::string Y(int local) const { return std::to_string(y_ + local); }

  // Presses F and waits for the screenshot: its picture and the status it was taken with.
  void Screenshot(Png* png, Status* status) {
    Xdotool({"key", "f"});
    std::string line, path;
    while (viewer_->ReadLine(&line, 20)) {
      if (line.rfind("screenshot ", 0) == 0) path = line.substr(11);
      if (!path.empty() && ParseStatus(line, status)) break;
    }
    ASSERT_FALSE(path.empty()) << "no screenshot";
    *png = ReadPng(path);
    ASSERT_TRUE(png->ok()) << path;
  }

  // Reads output until a line starts with prefix.
  bool Expect(const std::string& prefix, std::string* line) {
    while (viewer_->ReadLine(line, 20))
      if (line->rfind(prefix, 0) == 0) return true;
    return false;
  }

  test_support::ScratchDir dir_{"app-window"};
  std::string xdotool_, display_;
  std::filesystem::path scene_;
  std::unique_ptr<BackgroundProgram> server_, viewer_;
  int x_ = 0, y_ = 0;
};

TEST_F(Window, OrbitAndZoomTurnAndGrowTheBox) {
  Png start, orbited, zoomed;
  Status s0, s1, s2;
  Xdotool({"mousemove", X(160), Y(120)});
  Screenshot(&start, &s0);
  EXPECT_NEAR(s0.azimuth, 180, 0.05);
  EXPECT_NEAR(s0.inclination, 30, 0.05);
  EXPECT_NEAR(s0.distance, 900, 0.05);
  const RedArea front = Red(start);
  ASSERT_GT(front.pixels, 100) << "the box is in view";
  EXPECT_NEAR(front.centreX, 160, 12);

  // 300 pixels to the right: the view turns by 90 degrees; the box shows its narrow side.
  Xdotool({"mousedown", "1"});
  Xdotool({"mousemove", X(460), Y(120)});
  Xdotool({"mouseup", "1"});
  Xdotool({"mousemove", X(160), Y(120)});
  Screenshot(&orbited, &s1);
  EXPECT_NEAR(s1.azimuth, 90, 0.05);
  EXPECT_NEAR(s1.inclination, 30, 0.05);
  EXPECT_NEAR(s1.distance, 900, 0.05);
  const RedArea side = Red(orbited);
  ASSERT_GT(side.pixels, 20);
  EXPECT_LT(side.right - side.left, (front.right - front.left) / 2) << "the narrow side faces the camera";
  EXPECT_NEAR(side.centreX, 160, 12) << "the camera turned about the box";

  // Three wheel steps towards the scene at the window's centre: 0.8^3 of the distance.
  for (int i = 0; i < 3; ++i) Xdotool({"click", "4"});
  Screenshot(&zoomed, &s2);
  EXPECT_NEAR(s2.azimuth, 90, 0.05);
  EXPECT_NEAR(s2.distance, 900 * 0.512, 0.5);
  const RedArea near = Red(zoomed);
  EXPECT_GT(near.pixels, 2.5 * side.pixels) << "the box grows as the camera comes closer";
  EXPECT_NEAR(near.centreX, 160, 12);

  // B captures a bookmark; after another turn, 1 goes back to it.
  Xdotool({"key", "b"});
  std::string line;
  ASSERT_TRUE(Expect("bookmark ", &line));
  EXPECT_EQ(line, "bookmark Bookmark 1");
  Xdotool({"mousedown", "1"});
  Xdotool({"mousemove", X(260), Y(120)});
  Xdotool({"mouseup", "1"});
  Xdotool({"mousemove", X(160), Y(120)});
  Png turned, back, top, pair;
  Status s3, s4, s5, s6;
  Screenshot(&turned, &s3);
  EXPECT_NEAR(s3.azimuth, 60, 0.05);
  Xdotool({"key", "1"});
  Screenshot(&back, &s4);
  EXPECT_NEAR(s4.azimuth, 90, 0.05);
  EXPECT_NEAR(s4.distance, 900 * 0.512, 0.5);

  // O: the top view of the whole scene shows the box's long side across the picture.
  Xdotool({"key", "o"});
  Screenshot(&top, &s5);
  EXPECT_NE(s5.line.find("ortho"), std::string::npos) << s5.line;
  const RedArea plan = Red(top);
  ASSERT_GT(plan.pixels, 0);
  EXPECT_GT(plan.right - plan.left, 3 * (plan.bottom - plan.top)) << "200 by 40 seen from above";
  Xdotool({"key", "o"});

  // S: side by side, the box is drawn once in each half.
  Xdotool({"key", "s"});
  Screenshot(&pair, &s6);
  EXPECT_NE(s6.line.find("stereo"), std::string::npos) << s6.line;
  RedArea leftHalf, rightHalf;
  for (int y = 0; y < pair.height; ++y)
    for (int x = 0; x < pair.width; ++x) {
      const std::uint8_t* p = pair.At(x, y);
      if (p[0] > 120 && p[1] < 80 && p[2] < 80) ++(x < pair.width / 2 ? leftHalf : rightHalf).pixels;
    }
  EXPECT_GT(leftHalf.pixels, 20);
  EXPECT_GT(rightHalf.pixels, 20);
  Xdotool({"key", "s"});

  // Closing the window saves the bookmark into the scene.
  Xdotool({"key", "Escape"});
  ASSERT_TRUE(Expect("saved ", &line));
  EXPECT_EQ(viewer_->Wait(20), 0);

  SceneDocument saved;
  ASSERT_FALSE(ReadSceneFile(dir_.path() / "saved.json", &saved));
  ASSERT_EQ(saved.bookmarks.size(), 1u);
  EXPECT_EQ(saved.bookmarks[0].name, "Bookmark 1");
  EXPECT_NEAR(saved.bookmarks[0].view.azimuth, 90, 0.05);
  EXPECT_NEAR(saved.bookmarks[0].view.distance, 900 * 0.512, 0.5);
  ASSERT_TRUE(saved.viewers.at(0).view);
  EXPECT_NEAR(saved.viewers[0].view->azimuth, 90, 0.05) << "the camera's view when the window closed";
  SceneDocument again;
  ASSERT_FALSE(ReadScene(WriteScene(saved), &again));
  EXPECT_TRUE(again == saved) << "the saved scene loads back equal";
}

}  // namespace
}  // namespace app_test
