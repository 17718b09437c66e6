// The viewer window's status line: the camera's azimuth, inclination and distance and the
// window's modes, as text (also the window's title) and drawn along the bottom of the
// picture in a small built-in 5 x 7 font (filled OpenGL rectangles, on the current context).
#pragma once

#include "stratix/interfaces/camera.h"

#include <string>

namespace vistaro::app {

struct ViewModes {
  bool ortho = false;
  bool stereo = false;
  bool playing = false;
  double trackTime = 0;
};

// "azimuth 225.0  inclination 30.0  distance 1234.5" and the modes that are on.
std::string StatusText(ICamera* camera, const ViewModes& modes);

// Draws the text in white on a dark band along the bottom of a width x height viewport,
// leaving the context's matrices and state as they were.
void DrawStatusLine(const std::string& text, int width, int height);

}  // namespace vistaro::app
