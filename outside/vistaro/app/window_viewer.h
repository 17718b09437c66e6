// The viewer window (GLFW on X11, an OpenGL context of its own): the scene's main viewer
// drawn with its camera every time something changed, the camera on the mouse and keys:
//   left drag        orbit about the target       right or middle drag  drag the scene
//   wheel            zoom to the point under the cursor
//   arrow keys       walk forward, back, left, right; Page Up / Page Down: up, down
//   1 .. 9           zoom to that bookmark        B  capture a bookmark
//   space            play / pause the animation   O  orthographic view on / off
//   S                side-by-side stereo on / off F  screenshot (PNG)
//   Ctrl+S           save the scene (with --save) Escape  close
// A status line shows the camera's azimuth, inclination and distance.
#pragma once

#include "live_scene.h"

#include <filesystem>
#include <string>

namespace vistaro::app {

struct WindowOptions {
  int width = 960, height = 540;
  std::filesystem::path screenshots = ".";  // folder of the F key's pictures
  std::filesystem::path save;               // empty: Ctrl+S does nothing
  // Report on stdout, one line each: "window X Y WIDTH HEIGHT" once shown, the status line
  // ("view azimuth ...") after each frame whose camera changed, "screenshot PATH",
  // "bookmark NAME", "saved PATH".
  bool report = false;
};

// Runs the window until it is closed. document: the scene's document (bookmarks captured
// and the camera's view go back into it when saving). Returns the program's exit code.
int RunWindow(LiveScene& live, SceneDocument& document, const WindowOptions& options);

}  // namespace vistaro::app
