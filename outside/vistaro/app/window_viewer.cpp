/*
 * Runs an interactive window around a live scene in a single loop. GLFW callbacks change the
 * camera or the modes and set flags, and the loop then advances the animation, redraws if
 * something is marked dirty and takes a requested screenshot. Drawing also refreshes the status
 * text, the window title and the optional report on stdout. Bookmarks are added to the live scene
 * at once, but reach the document only when a save copies them and the viewers' state into it.
 * Closing the window normally saves too if a save path was given.
 */
#include "window_viewer.h"

#include "camera_navigation.h"
#include "command.h"
#include "picture.h"
#include "scene_file.h"
#include "status_line.h"

#include "platform/text.h"
#include "vistaro/draw.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vistaro::app {

namespace {

// Walking: a step is this share of the viewing distance.
constexpr double kWalkStep = 0.05;

// Kept outside the class because GLFW's error callback is a plain function pointer and gets no
// window when glfwInit itself fails.
std::string& LastWindowError() {
  static std::string text;
  return text;
}

// Holds references to the scene, document and options, so all three must outlive it. The GLFW
// window points back to this object, which therefore must not move while Run is active.
class Window {
 public:
  Window(LiveScene& live, SceneDocument& document, const WindowOptions& options)
      : live_(live), doc_(document), options_(options) {}

  int Run() {
    // GLFW's last complaint goes into the one line that reports the failure.
    glfwSetErrorCallback([](int, const char* what) { LastWindowError() = what ? what : ""; });
    if (!glfwInit()) return Fail("no window can be opened: " + LastWindowError());
    // Shuts GLFW down on every return from here on, including the one for a window that could not
    // be made.
    struct Terminate {
      ~Terminate() { glfwTerminate(); }
    } terminate;
    window_ = glfwCreateWindow(options_.width, options_.height, "vistaro", nullptr, nullptr);
    if (!window_) return Fail("the window cannot be made: " + LastWindowError());
    // The swap interval below applies to the current context, so this must come first. Waiting for
    // one screen refresh per swap also paces the loop while an animation plays.
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    // Must be set before events are handled: each callback below finds its Window through this
    // pointer.
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int mods) {
      Self(w)->OnButton(button, action, mods);
    });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { Self(w)->OnCursor(x, y); });
    glfwSetScrollCallback(window_, [](GLFWwindow* w, double, double y) { Self(w)->OnScroll(y); });
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int mods) {
      Self(w)->OnKey(key, action, mods);
    });
    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) { Self(w)->dirty_ = true; });
    ComPtr<IStereoCamera> stereo = com_query<IStereoCamera>(camera());
    if (stereo) stereo->SetStereoFormat(3);

    if (options_.report) {
      int x = 0, y = 0, w = 0, h = 0;
      glfwGetWindowPos(window_, &x, &y);
      glfwGetWindowSize(window_, &w, &h);
      std::printf("window %d %d %d %d\n", x, y, w, h);
    }
    while (!glfwWindowShouldClose(window_) && status_ == kExitSuccess) {
      if (playing_) {
        double trackTime = 0;
        // Time played before the last pause plus time since resuming. After 4 seconds of play and
        // a resume at clock time 20, clock time 21 gives 5.
        const double elapsed = playedBefore_ + glfwGetTime() - playStart_;
        if (live_.player->PlayAt(elapsed, &trackTime) == S_FALSE) playing_ = false;
        modes_.trackTime = trackTime;
        dirty_ = true;
      }
      if (dirty_) Draw();
      if (screenshotWanted_) Screenshot();
      // Playing needs a new frame each turn, so events are only polled. Otherwise the loop sleeps
      // until an event arrives or half a second passes, and draws nothing unless the dirty flag is
      // set.
      if (playing_) {
        glfwPollEvents();
      } else {
        glfwWaitEventsTimeout(0.5);
      }
    }
    glfwDestroyWindow(window_);
    return status_;
  }

 private:
  static Window* Self(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }
  ICamera* camera() const { return live_.MainCamera(); }

  // Draws the frame into the back buffer and shows it, or (toFront) straight into the
  // front buffer, where the frame capture reads the picture on screen.
  void Draw(bool toFront = false) {
    // Cleared before the size check, so a window with no drawable area does not stay dirty; the
    // framebuffer callback sets the flag again when the size changes.
    dirty_ = false;
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    if (width < 1 || height < 1) return;
    // The stored size starts at 0 x 0, so the first real frame also passes its size to the scene.
    if (width != width_ || height != height_) {
      width_ = width;
      height_ = height;
      SetFrameSize(live_, width, height);
    }
    modes_.playing = playing_;
    if (toFront) glDrawBuffer(GL_FRONT);
    vistaro::DrawViewer(live_.viewers[0].get(), width, height);
    const std::string status = StatusText(camera(), modes_);
    DrawStatusLine(status, width, height);
    if (toFront) {
      // No buffer swap follows on this path, so the commands are pushed out explicitly. The back
      // buffer is then selected again for the next ordinary frame.
      glFlush();
      glDrawBuffer(GL_BACK);
    } else {
      glfwSwapBuffers(window_);
    }
    glfwSetWindowTitle(window_, ("vistaro  " + status).c_str());
    // Compares the formatted text, so a camera change too small to alter the displayed digits
    // prints no line.
    if (options_.report && status != reported_) {
      std::printf("view %s\n", status.c_str());
      reported_ = status;
    }
  }

  // The picture on screen, read back through the library's frame capture.
  void Screenshot() {
    screenshotWanted_ = false;
    // Redraws into the front buffer first, so the capture reads the current view. It also updates
    // the reported text that is printed after the screenshot's path.
    Draw(true);
    ComPtr<IKxAnimationUtilsImplPriv> utils = ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
    BITMAPINFO* info = nullptr;
    BYTE* pixels = nullptr;
    ComPtr<IHostViewerWindows> windows = com_query<IHostViewerWindows>(live_.scene());
    if (!utils || FAILED(utils->ReadViewPixels(windows.get(), &info, &pixels))) {
      Note("the screenshot cannot be read from the window");
      return;
    }
    struct Free {
      void operator()(void* block) const { std::free(block); }
    };
    // The two blocks are owned from here on and released with free on every return. The picture
    // takes its own copy of the pixels, so it does not depend on them.
    const std::unique_ptr<BITMAPINFO, Free> header(info);
    const std::unique_ptr<BYTE, Free> block(pixels);
    Picture picture;
    picture.width = header->bmiHeader.biWidth;
    picture.height = header->bmiHeader.biHeight;
    picture.pixels.assign(block.get(), block.get() + header->bmiHeader.biSizeImage);
    char name[48];
    std::snprintf(name, sizeof name, "vistaro-%04d.png", screenshots_++);
    const std::string path = (options_.screenshots / name).string();
    std::string error;
    if (!WritePicturePng(path, picture, &error)) {
      Note(error);
      return;
    }
    if (options_.report) {
      std::printf("screenshot %s\n", path.c_str());
      std::printf("view %s\n", reported_.c_str());
    } else {
      Note("screenshot " + path);
    }
  }

  void OnButton(int button, int action, int mods) {
    if (action == GLFW_PRESS) {
      // Starts the drag at the press position, so the first movement is measured from there.
      glfwGetCursorPos(window_, &lastX_, &lastY_);
      // Only the left button without Shift orbits; Shift with the left button pans, as any other
      // button does.
      dragging_ = button == GLFW_MOUSE_BUTTON_LEFT && !(mods & GLFW_MOD_SHIFT) ? Drag::Orbit : Drag::Pan;
    } else if (action == GLFW_RELEASE) {
      dragging_ = Drag::None;
    }
  }

  void OnCursor(double x, double y) {
    if (dragging_ == Drag::Orbit) {
      OrbitByPixels(camera(), x - lastX_, y - lastY_);
      dirty_ = true;
    } else if (dragging_ == Drag::Pan) {
      PanPixels(camera(), lastX_, lastY_, x, y);
      dirty_ = true;
    }
    // Updated without a drag as well, and after each step, so every movement is applied once,
    // relative to the previous event.
    lastX_ = x;
    lastY_ = y;
  }

  void OnScroll(double steps) {
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    double factor = 1;
    // Rounds the wheel distance to whole steps: 1.0 gives one, 0.4 gives none and leaves the
    // factor at 1, and -2.0 divides by the zoom step twice.
    for (int i = 0; i < int(std::abs(steps) + 0.5); ++i) factor *= steps > 0 ? kZoomStep : 1 / kZoomStep;
    ZoomAtPixel(camera(), x, y, factor);
    dirty_ = true;
  }

  void OnKey(int key, int action, int mods) {
    // Repeats pass here so that a held arrow or page key keeps walking; the check after the first
    // switch stops them for the toggles and commands.
    if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
    dirty_ = true;
    switch (key) {
      case GLFW_KEY_ESCAPE: glfwSetWindowShouldClose(window_, GLFW_TRUE); return;
      case GLFW_KEY_UP: camera()->Move(1, kWalkStep); return;
      case GLFW_KEY_DOWN: camera()->Move(2, kWalkStep); return;
      case GLFW_KEY_RIGHT: camera()->Move(3, kWalkStep); return;
      case GLFW_KEY_LEFT: camera()->Move(4, kWalkStep); return;
      case GLFW_KEY_PAGE_UP: camera()->Move(6, kWalkStep); return;
      case GLFW_KEY_PAGE_DOWN: camera()->Move(5, kWalkStep); return;
      default: break;
    }
    if (action != GLFW_PRESS) return;
    if (key >= GLFW_KEY_1 && key <= GLFW_KEY_9) {
      // Key 3 gives index 2; a digit beyond the last bookmark does nothing.
      const std::size_t index = std::size_t(key - GLFW_KEY_1);
      if (index < live_.bookmarks.size()) live_.bookmarks[index]->ZoomToBookmark(live_.viewers[0].get());
      return;
    }
    switch (key) {
      case GLFW_KEY_B: CaptureBookmark(); break;
      case GLFW_KEY_SPACE: TogglePlay(); break;
      case GLFW_KEY_O: ToggleOrtho(); break;
      case GLFW_KEY_S:
        if (mods & GLFW_MOD_CONTROL) {
          Save();
        } else {
          modes_.stereo = !modes_.stereo;
          camera()->SetStereoMode(modes_.stereo ? 2 : 1);
          camera()->UpdateUpDirection();
        }
        break;
      // Only sets a flag: the loop takes the screenshot after its normal redraw, outside the event
      // callback.
      case GLFW_KEY_F: screenshotWanted_ = true; break;
      default: break;
    }
  }

  void CaptureBookmark() {
    ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
    const std::string name = "Bookmark " + std::to_string(live_.bookmarks.size() + 1);
    // Compared with S_OK because a success code such as S_FALSE must also count as no view.
    // Nothing is added to the list unless naming succeeds too.
    if (!bookmark || bookmark->CaptureCamera(camera()) != S_OK ||
        FAILED(bookmark->SetName(BString(platform::Utf8ToUtf16(name).c_str()).get()))) {
      Note("no bookmark: the camera shows no view");
      return;
    }
    live_.bookmarks.push_back(bookmark);
    if (options_.report) std::printf("bookmark %s\n", name.c_str());
  }

  void TogglePlay() {
    if (playing_) {
      // Banks the time of this stretch, so the clock time spent paused is not counted on resuming.
      playedBefore_ += glfwGetTime() - playStart_;
      playing_ = false;
      return;
    }
    double length = 0;
    // A pause taken at or past the animation's end starts over from zero.
    if (live_.player->GetPlayLength(&length) == S_OK && playedBefore_ >= length) playedBefore_ = 0;
    playStart_ = glfwGetTime();
    playing_ = true;
  }

  void ToggleOrtho() {
    modes_.ortho = !modes_.ortho;
    camera()->SetProjectionType(modes_.ortho ? CameraProjectionOrtho : CameraProjectionPerspective);
    // Switching to orthographic frames the whole scene if it has an extent; switching back leaves
    // the camera where that put it.
    if (modes_.ortho) {
      ComPtr<IGeoEnvelope> extent;
      if (live_.Extent(&extent)) camera()->ZoomToExtent(extent.get());
    }
  }

  void Save() {
    if (options_.save.empty()) {
      Note("give --save FILE to save the scene");
      return;
    }
    CaptureBookmarks(live_, &doc_);
    CaptureViewers(live_, &doc_);
    std::string error;
    if (!WriteSceneFile(options_.save, doc_, &error)) {
      Note(options_.save.string() + ": " + error);
      return;
    }
    if (options_.report) std::printf("saved %s\n", options_.save.string().c_str());
  }

  enum class Drag { None, Orbit, Pan };

  LiveScene& live_;
  SceneDocument& doc_;
  const WindowOptions& options_;
  GLFWwindow* window_ = nullptr;
  int status_ = kExitSuccess;
  // Starts true so that the loop's first turn draws without waiting for an event.
  bool dirty_ = true;
  bool screenshotWanted_ = false;
  int screenshots_ = 0;
  int width_ = 0, height_ = 0;
  Drag dragging_ = Drag::None;
  double lastX_ = 0, lastY_ = 0;
  bool playing_ = false;
  double playStart_ = 0, playedBefore_ = 0;
  ViewModes modes_;
  std::string reported_;
};

}  // namespace

int RunWindow(LiveScene& live, SceneDocument& document, const WindowOptions& options) {
  // Line buffering lets a program reading through a pipe receive each report line as it is
  // printed, not when a block fills.
  if (options.report) std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Window window(live, document, options);
  const int status = window.Run();
  // The window is already gone here, but the bookmarks and viewers live in the scene and can still
  // be copied. A failed write turns a successful run into a failing exit code.
  if (status == kExitSuccess && !options.save.empty()) {
    CaptureBookmarks(live, &document);
    CaptureViewers(live, &document);
    std::string error;
    if (!WriteSceneFile(options.save, document, &error)) return Fail(options.save.string() + ": " + error);
    if (options.report) std::printf("saved %s\n", options.save.string().c_str());
  }
  return status;
}

}  // namespace vistaro::app
