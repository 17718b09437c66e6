// Everything outside the library: framework, object classes, generic animation
// component and host scene application.
#pragma once

#include "stratix/host/animation.h"
#include "stratix/host/geometry.h"
#include "stratix/host/scene.h"
#include "stratix/host/wkspointz.h"
