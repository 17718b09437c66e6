// One eye's drawing of the layers under the matrices the camera has just set.
#pragma once

#include "vantacore/draw_scene.h"
#include "vantacore/render_frame.h"

namespace vantacore {

class ContextResources;

// base maps world units into the camera's frame (the local origin taken off, the vertical
// exaggeration applied); the model-view matrix is the camera's view.
void DrawLayers(const DrawScene& scene, const Matrix4& base, const RenderOptions& options,
                ContextResources& resources, FrameStats& stats);

}  // namespace vantacore
