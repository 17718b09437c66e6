// What tests hand the animation objects in place of a real scene or object: a host scene
// that delivers nothing, and a VARIANT that holds no object.
#pragma once

#include "platform/com.h"
#include "obcore/obcore.h"
#include "stratix/host/scene.h"

namespace test_support {

// Answers IHostScene only; every request fails (no layers, no scene graph).
ComPtr<IHostScene> BareScene();
// A VARIANT holding a number (VT_I4), not an object.
Variant NotAnObject();

}  // namespace test_support
