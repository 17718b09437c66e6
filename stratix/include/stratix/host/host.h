// Everything outside the library: framework, object classes, generic animation
// component, host scene application and the viewer core's off-screen renderer.
#pragma once

#include "stratix/host/animation.h"
#include "stratix/host/geometry.h"
#include "stratix/host/offscreen.h"
#include "stratix/host/scene.h"
#include "stratix/host/wkspointz.h"
