// A rendered animation on disk: OUT/frames/NNNN.png (the frame number, zero-padded to at
// least four digits), OUT/<stem>-camera.csv (the camera's pose per frame), and for the
// whole animation OUT/<stem>.mp4 and the contact sheet OUT/<stem>-sheet.png. Progress on
// stderr while it runs.
#pragma once

#include "frame_renderer.h"

#include <filesystem>
#include <string>

namespace vistaro::app {

struct RenderRequest {
  std::filesystem::path folder;
  std::string stem;
  int width = 640, height = 360, framesPerSecond = 25;
  int first = 0, last = -1;  // frames [first, last); last -1: to the end
};

struct RenderResult {
  int frames = 0;        // rendered
  int total = 0;         // in the whole animation
  double seconds = 0;
  std::string encoder;   // empty: no video (a slice)
  bool h264 = false;
};

// The frame file's name for frame i of an animation of total frames.
std::string FrameFileName(int frame, int total);

bool RenderToFolder(LiveScene& live, const RenderRequest& request, RenderResult* result,
                    std::string* error);

// Parses "A:B", "A:" or ":B" (A inclusive, B exclusive) into first and last (-1: open).
bool ParseFrameRange(const std::string& text, int* first, int* last);

}  // namespace vistaro::app
