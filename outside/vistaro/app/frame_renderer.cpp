/*
 * Turns an animation into pictures, one frame at a time. FrameCount tells how many frames there
 * are; the constructor sizes the scene's viewers and creates the context and the capture
 * utilities, and a caller has to check ok() before Render, which uses both untested. Render then
 * poses the scene, draws it and reads the pixels back, in that order, since each step works on
 * what the previous one left in the scene or the context. The renderer holds a reference to the
 * live scene, which must outlive it.
 */
#include "frame_renderer.h"

#include "keyframe_values.h"

#include "vistaro/draw.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vistaro::app {

int FrameCount(const LiveScene& live, int framesPerSecond) {
  double duration = 0;
  LONG passes = 1;
  VARIANT_BOOL loop = VARIANT_FALSE;
  live.environment->GetDoubleSetting(&duration);
  live.environment->GetCountSetting(&passes);
  live.environment->GetFlagSetting(&loop);
  // The number of passes counts only when the animation does not loop: 10 seconds in 3 passes at
  // 30 frames per second give 900 frames, and 300 when looping.
  const double seconds = duration * (loop != VARIANT_FALSE ? 1 : std::max<LONG>(passes, 1));
  const double frames = std::round(seconds * framesPerSecond);
  // The limits are applied while the value is still a double, because converting one too large for
  // an int is undefined. A scene without duration still gives one frame.
  return frames < 1 ? 1 : frames > 1e7 ? 10000000 : int(frames);
}

FrameRenderer::FrameRenderer(LiveScene& live, int width, int height, int framesPerSecond)
    : live_(live), width_(width), height_(height), framesPerSecond_(framesPerSecond) {
  SetFrameSize(live, width, height);
  context_ = std::make_unique<vantacore::HeadlessContext>(width, height);
  utils_ = ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
}

// Meaningful only when ok() is false: the last message is returned whenever the context is in
// order, without testing the utilities.
std::string FrameRenderer::error() const {
  if (!context_ || !context_->ok())
    return "no OpenGL context: " + (context_ ? context_->error() : std::string("out of memory"));
  return "the library's animation utilities cannot be reached";
}

CameraPose PoseOf(ICamera* camera) {
  CameraPose pose;
  ComPtr<IGeoPoint> observer, target;
  camera->GetObserver(observer.put());
  camera->GetTarget(target.put());
  pose.observer = PointOf(observer.get());
  pose.target = PointOf(target.get());
  camera->GetAzimuth(&pose.azimuth);
  camera->GetInclination(&pose.inclination);
  camera->GetRollAngle(&pose.roll);
  camera->GetViewingDistance(&pose.distance);
  return pose;
}

bool FrameRenderer::Render(int frame, Picture* picture, CameraPose* pose, std::string* error) {
  // A context is current per thread and other code may have switched it, so it is made current
  // again for each frame.
  if (!context_->MakeCurrent()) {
    *error = "the OpenGL context cannot be made current";
    return false;
  }
  HRESULT hr = live_.player->PlayFrame(frame, framesPerSecond_, nullptr);
  if (FAILED(hr)) {
    *error = "frame " + std::to_string(frame) + ": the animation does not play: " + DescribeFailure(hr);
    return false;
  }
  hr = vistaro::DrawViewer(live_.viewers[0].get(), width_, height_);
  if (FAILED(hr)) {
    *error = "frame " + std::to_string(frame) + ": the viewer does not draw: " + DescribeFailure(hr);
    return false;
  }
  BITMAPINFO* info = nullptr;
  BYTE* pixels = nullptr;
  ComPtr<IHostViewerWindows> windows = com_query<IHostViewerWindows>(live_.scene());
  hr = utils_->ReadViewPixels(windows.get(), &info, &pixels);
  if (FAILED(hr)) {
    *error = "frame " + std::to_string(frame) + ": the picture cannot be read: " + DescribeFailure(hr);
    return false;
  }
  // The capture's blocks come from malloc / calloc.
  struct Free {
    void operator()(void* block) const { std::free(block); }
  };
  // From here both blocks are freed on every way out, also if the copy below throws.
  const std::unique_ptr<BITMAPINFO, Free> header(info);
  const std::unique_ptr<BYTE, Free> block(pixels);
  picture->width = header->bmiHeader.biWidth;
  picture->height = header->bmiHeader.biHeight;
  // The length comes from the header's biSizeImage, so the block is copied as it was laid out.
  picture->pixels.assign(block.get(), block.get() + header->bmiHeader.biSizeImage);
  // Read after the frame was played, so the pose belongs to the picture just drawn.
  if (pose) *pose = PoseOf(live_.MainCamera());
  return true;
}

}  // namespace vistaro::app
