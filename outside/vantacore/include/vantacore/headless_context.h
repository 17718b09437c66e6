// A desktop OpenGL rendering context without a window or a display server: EGL on
// Mesa's surfaceless platform, compatibility profile (the fixed-function matrix stack is
// available), RGBA8 with a 24-bit depth buffer, drawing into a pbuffer of a given size.
//
// The context is made current on the constructing thread. The destructor releases it
// (when it is current), destroys surface and context and gives up its use of the shared
// EGL display; the display is terminated when its last context goes, so any number of
// HeadlessContexts may live at once.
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
  void* display_ = nullptr;  // EGLDisplay, while this context uses it
  void* context_ = nullptr;  // EGLContext
  void* surface_ = nullptr;  // EGLSurface
  bool created_ = false;
  std::string error_;
};

// The current context and surfaces of the calling thread, put back when the object goes
// (or nothing current, when nothing was).
class CurrentContextScope {
 public:
  CurrentContextScope();
  ~CurrentContextScope();
  CurrentContextScope(const CurrentContextScope&) = delete;
  CurrentContextScope& operator=(const CurrentContextScope&) = delete;

 private:
  void* display_;
  void* context_;
  void* draw_;
  void* read_;
};

}  // namespace vantacore
