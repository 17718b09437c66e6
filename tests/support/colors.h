// Framework colour objects for tests: a colour made through ObCreateInstance, and its
// packed RGB value read back.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"

namespace test_support {

// A new RGB colour holding rgb (a failed creation is a test failure; the colour is then
// empty).
ComPtr<IHostColor> MakeColor(LONG rgb);
// The colour's packed RGB value; -1 for no colour or one that cannot say.
LONG RgbOf(IHostColor* color);

}  // namespace test_support
