// EGL set-up of the headless context. Mesa's surfaceless platform needs no display
// server and no GPU: llvmpipe renders into the pbuffer, whose front buffer reads back.
#include "vantacore/headless_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace vantacore {

namespace {

EGLDisplay SurfacelessDisplay() {
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYPROC>(
      eglGetProcAddress("eglGetPlatformDisplay"));
  if (getPlatformDisplay)
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  // EGL before 1.5: the extension's entry point takes EGLint attributes.
  auto getPlatformDisplayExt = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplayExt)
    return getPlatformDisplayExt(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  return EGL_NO_DISPLAY;
}

}  // namespace

HeadlessContext::HeadlessContext(int width, int height) : width_(width), height_(height) {
  created_ = Create();
}

HeadlessContext::~HeadlessContext() {
  if (!display_) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, surface_);
  if (context_) eglDestroyContext(display_, context_);
#ifndef STRATIX_SANITIZE
  // Under the sanitizers the driver stays loaded: its unload leaves leak reports
  // without readable stacks.
  if (initialized_) eglTerminate(display_);
#endif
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
  display_ = SurfacelessDisplay();
  if (display_ == EGL_NO_DISPLAY) return Fail("eglGetPlatformDisplay(surfaceless)");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display_, &major, &minor)) return Fail("eglInitialize");
  initialized_ = true;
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
  if (count < 1) {
    error_ = "no EGL config with pbuffer, desktop OpenGL, RGBA8 and depth 24";
    return false;
  }

  // The fixed-function matrix stack exists only in the compatibility profile.
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
  if (context_ == EGL_NO_CONTEXT) return Fail("eglCreateContext");

  const EGLint surfaceAttributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
  surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
  if (surface_ == EGL_NO_SURFACE) return Fail("eglCreatePbufferSurface");

  return MakeCurrent();
}

bool HeadlessContext::MakeCurrent() {
  if (!display_ || !context_ || !surface_) return false;
  if (!eglMakeCurrent(display_, surface_, surface_, context_)) return Fail("eglMakeCurrent");
  return true;
}

}  // namespace vantacore
