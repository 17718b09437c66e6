// A desktop OpenGL rendering context without a window or a display server: EGL on
// Mesa's surfaceless platform, compatibility profile (the fixed-function matrix stack is
// available), RGBA8 with a 24-bit depth buffer, drawing into a pbuffer of a given size.
//
// The context is made current on the constructing thread. The destructor releases it,
// destroys surface and context and terminates the EGL display. The display is shared by
// every context of the process and its termination ends them all, so keep one
// HeadlessContext alive at a time.
#pragma once

#include <string>

namespace vantacore {

class HeadlessContext {
 public:
  HeadlessContext(int width, int height);
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  // True when the context was created (and made current by the constructor).
  bool ok() const { return created_; }
  explicit operator bool() const { return ok(); }
  // Why creation failed (the EGL step and error code); empty when ok().
  const std::string& error() const { return error_; }

  int width() const { return width_; }
  int height() const { return height_; }

  // Makes this context current on the calling thread again.
  bool MakeCurrent();

 private:
  bool Create();
  bool Fail(const char* step);

  int width_;
  int height_;
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  void* surface_ = nullptr;  // EGLSurface
  bool initialized_ = false;
  bool created_ = false;
  std::string error_;
};

}  // namespace vantacore
