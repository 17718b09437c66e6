// The process's EGL display on Mesa's surfaceless platform, shared by every context of
// vantacore. eglTerminate ends every context of a display, so the display is counted:
// each context acquires it and releases it when it goes; the last release terminates it.
#pragma once

#include <EGL/egl.h>

#include <string>

namespace vantacore {

// The initialised display (one more user), or EGL_NO_DISPLAY with *error set.
EGLDisplay AcquireDisplay(std::string* error);
// One user fewer; the last one terminates the display.
void ReleaseDisplay();

}  // namespace vantacore
