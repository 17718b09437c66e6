// Renders a live scene's animation frame by frame: the environment's player poses the
// scene at frame i / fps, the main viewer draws into a headless OpenGL context and the
// library's frame capture reads the picture back (IKxAnimationUtilsImplPriv::
// ReadViewPixels). Frames are independent given the scene, so any slice of them can be
// rendered on its own.
#pragma once

#include "live_scene.h"
#include "picture.h"

#include "vantacore/headless_context.h"

#include <memory>
#include <string>

namespace vistaro::app {

// What the camera showed in a frame.
struct CameraPose {
  Vec3 observer, target;
  double azimuth = 0, inclination = 0, roll = 0, distance = 0;
};

// The frames of one pass of the scene's animation at fps frames per second (a looping
// animation renders one pass); at least 1.
int FrameCount(const LiveScene& live, int framesPerSecond);

class FrameRenderer {
 public:
  // A context of width x height; the scene's viewers are sized to it.
  FrameRenderer(LiveScene& live, int width, int height, int framesPerSecond);

  bool ok() const { return context_ && context_->ok() && utils_; }
  // Why the renderer cannot render.
  std::string error() const;

  // Poses the scene at frame i and draws it into *picture; *pose when not null.
  bool Render(int frame, Picture* picture, CameraPose* pose, std::string* error);

 private:
  LiveScene& live_;
  int width_, height_, framesPerSecond_;
  std::unique_ptr<vantacore::HeadlessContext> context_;
  ComPtr<IKxAnimationUtilsImplPriv> utils_;
};

// Reads the camera's pose (after a frame's RefreshObject the up direction and view offset
// are current).
CameraPose PoseOf(ICamera* camera);

}  // namespace vistaro::app
