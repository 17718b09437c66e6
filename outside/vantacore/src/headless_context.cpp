// EGL set-up of the headless context. Mesa's surfaceless platform needs no display
// server and no GPU: llvmpipe renders into the pbuffer, which reads back.
#include "vantacore/headless_context.h"

#include "egl_display.h"
#include "gl_resources.h"

#include <EGL/egl.h>

#include <cstdio>

namespace vantacore {

// Failure is not thrown: created_ keeps the result and error_ the reason. On success the new
// context is left current on the calling thread, because Create ends with MakeCurrent.
HeadlessContext::HeadlessContext(int width, int height) : width_(width), height_(height) {
  created_ = Create();
}

// Also cleans up after a Create that stopped halfway: handles not made are null and skipped. A
// null display means no user was counted, so nothing is released.
HeadlessContext::~HeadlessContext() {
  if (!display_) return;
  if (context_) {
    // The buffers die with the context; only the bookkeeping of them goes here.
    ForgetContextResources(context_);
    // EGL puts off destroying a context while it is current, so it is detached from this thread
    // first.
    if (eglGetCurrentContext() == context_)
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  if (surface_) eglDestroySurface(display_, surface_);
  // Comes last because the calls above still need the initialised display, which this may
  // terminate.
  ReleaseDisplay();
}

bool HeadlessContext::Fail(const char* step) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", step,
                static_cast<unsigned>(eglGetError()));
  error_ = text;
  return false;
}

bool HeadlessContext::Create() {
  if (width_ <= 0 || height_ <= 0) {
    error_ = "the surface needs a positive width and height";
    return false;
  }
  display_ = AcquireDisplay(&error_);
  if (display_ == EGL_NO_DISPLAY) {
    // Tells the destructor that there is no display to release; AcquireDisplay has already filled
    // error_.
    display_ = nullptr;
    return false;
  }
  // The bound API is per-thread state that eglCreateContext goes by, and its default is OpenGL ES,
  // so this must come before the context is created.
  if (!eglBindAPI(EGL_OPENGL_API)) return Fail("eglBindAPI(EGL_OPENGL_API)");

  const EGLint configAttributes[] = {
      EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
      EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
      EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
      EGL_DEPTH_SIZE,   24,              EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display_, configAttributes, &config, 1, &count))
    return Fail("eglChooseConfig");
  // eglChooseConfig succeeds even when nothing matches, so the count needs its own check. The
  // sizes asked for are minimums.
  if (count < 1) {
    error_ = "no EGL config with pbuffer, desktop OpenGL, RGBA8 and depth 24";
    return false;
  }

  // The fixed-function matrix stack exists only in the compatibility profile.
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
  if (context_ == EGL_NO_CONTEXT) {
    context_ = nullptr;
    return Fail("eglCreateContext");
  }

  const EGLint surfaceAttributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
  if (surface_ == EGL_NO_SURFACE) {
    surface_ = nullptr;
    return Fail("eglCreatePbufferSurface");
  }

  return MakeCurrent();
}

bool HeadlessContext::MakeCurrent() {
  // After a failed Create this returns false and leaves the first error message in place.
  if (!display_ || !context_ || !surface_) return false;
  if (!eglMakeCurrent(display_, surface_, surface_, context_)) return Fail("eglMakeCurrent");
  return true;
}

CurrentContextScope::CurrentContextScope()
    : display_(eglGetCurrentDisplay()),
      context_(eglGetCurrentContext()),
      draw_(eglGetCurrentSurface(EGL_DRAW)),
      read_(eglGetCurrentSurface(EGL_READ)) {}

CurrentContextScope::~CurrentContextScope() {
  // If a context was current at construction, it is restored with its surfaces. Otherwise whatever
  // has become current since is detached, through its own display; if there is none, nothing needs
  // doing.
  if (context_ != EGL_NO_CONTEXT && display_ != EGL_NO_DISPLAY) {
    eglMakeCurrent(display_, draw_, read_, context_);
  } else if (EGLDisplay current = eglGetCurrentDisplay(); current != EGL_NO_DISPLAY) {
    eglMakeCurrent(current, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
}

}  // namespace vantacore
