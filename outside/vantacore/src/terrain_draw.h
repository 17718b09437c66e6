// A terrain's tiles in one eye's view: culled against the view volume, each drawn at the
// coarsest level whose error stays within the allowed pixels on screen.
#pragma once

#include "vantacore/render_frame.h"
#include "vantacore/terrain_surface.h"

namespace vantacore {

class ContextResources;
struct GpuMesh;

struct TerrainView {
  Matrix4 modelView;   // terrain-local units (relative to its origin) to eye space
  Matrix4 projection;  // eye space to clip space
  int viewportHeight;
};

// The tile's level at this view (0: full detail), or -1 when it is outside the view.
int ChooseTileLevel(const TerrainSurface& terrain, int tile, const TerrainView& view,
                    const RenderOptions& options);

void DrawTerrain(const std::shared_ptr<const TerrainSurface>& terrain, const TerrainView& view,
                 const RenderOptions& options, ContextResources& resources, FrameStats& stats);

// Draws the buffers under the current matrices; returns the triangles drawn.
std::uint64_t DrawBuffers(const GpuMesh& buffers);

}  // namespace vantacore
