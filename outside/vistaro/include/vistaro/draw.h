// Drawing the reference host's viewers with the viewer core. A viewer draws the scene it
// was added to, with its own camera, into the current OpenGL context: the camera's
// viewport becomes (0, 0, width, height), then vantacore::RenderFrame runs the camera's
// SetupProjection (with the box of everything drawn) and ApplyModelView per eye and draws
// the visible layers with data. A viewer also answers IVantaView (vantacore/view.h); the
// scene's IHostViewerWindows::SetActiveViewer names the one the off-screen renderer draws.
#pragma once

#include "vistaro/model.h"

#include "vantacore/draw_scene.h"
#include "vantacore/render_frame.h"

namespace vistaro {

// E_INVALIDARG for a viewer that is not the host's or a size below 1; E_FAIL when the
// viewer belongs to no living scene.
VISTARO_API HRESULT DrawViewer(IHostViewer* viewer, LONG width, LONG height,
                               const vantacore::RenderOptions& options = {},
                               vantacore::FrameStats* stats = nullptr);

// What a frame of the scene draws now (the layers in scene-graph order).
VISTARO_API HRESULT BuildDrawScene(IHostScene* scene, vantacore::DrawScene* frame);

}  // namespace vistaro
