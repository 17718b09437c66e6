// The outline of the scene's extent, drawn after the layers of an eye.
#pragma once

#include "vantacore/matrix.h"

namespace vantacore {

// The twelve edges of world (world units, the vertical exaggeration applied) under the
// camera's view, vertices relative to origin (the camera's local origin), in the
// complement of background, unlit and depth-tested. The caller keeps the OpenGL state.
void DrawExtentBox(const BoundingBox& world, const WKSPointZ& origin,
                   const float background[3]);

}  // namespace vantacore
