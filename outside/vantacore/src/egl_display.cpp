/*
 * Keeps one EGL display for the process behind a mutex and a user count. The first acquire opens
 * and initialises it, later ones only count up, and the release that brings the count to zero
 * clears the handle, so the next acquire starts afresh. A failed acquire adds no user and must not
 * be paired with a release.
 */
#include "egl_display.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <mutex>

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

// eglGetError also resets the thread's error, so this has to run before any further EGL call.
std::string Failure(const char* step) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", step,
                static_cast<unsigned>(eglGetError()));
  return text;
}

struct DisplayState {
  std::mutex lock;
  EGLDisplay display = EGL_NO_DISPLAY;
  int users = 0;
};

DisplayState& State() {
  static DisplayState state;
  return state;
}

}  // namespace

EGLDisplay AcquireDisplay(std::string* error) {
  DisplayState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.users > 0) {
    ++state.users;
    return state.display;
  }
  EGLDisplay display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY) {
    *error = Failure("eglGetPlatformDisplay(surfaceless)");
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    *error = Failure("eglInitialize");
    return EGL_NO_DISPLAY;
  }
  // Stored only after initialisation has succeeded; until then the count stays 0 and the next
  // acquire tries again.
  state.display = display;
  state.users = 1;
  return display;
}

void ReleaseDisplay() {
  DisplayState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // A release without users does nothing. With two users the first release leaves 1 and returns
  // here; the second goes on.
  if (state.users == 0 || --state.users > 0) return;
#ifndef STRATIX_SANITIZE
  // Under the sanitizers the driver stays loaded: its unload leaves leak reports
  // without readable stacks.
  eglTerminate(state.display);
#endif
  state.display = EGL_NO_DISPLAY;
}

}  // namespace vantacore
