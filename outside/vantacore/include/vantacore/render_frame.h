// Draws a frame of a scene with a viewer's camera on the current OpenGL context.
//
// The frame: the viewport's area is cleared to the background colour; the camera's local
// origin is set to the centre of what is drawn (vertices stay small in single precision);
// then for each eye (one in mono; left, then right in stereo) the camera's SetupProjection
// with the box of everything drawn and its ApplyModelView set the matrices, exactly as
// the camera sets them, and the layers are drawn under them: opaque layers first, then
// the blended ones far to near. The vertical exaggeration scales z about 0, each layer's
// matrix places it, a directional light comes from the sun with the contrast as the
// diffuse share. In stereo mode 2 with the side-by-side format the camera splits the
// viewport; stereo on the whole viewport goes to the left and right buffers when the
// context has them, and is drawn as a red-cyan anaglyph (left eye red) otherwise.
//
// The camera's own state is kept except its local origin (and, in stereo, the eye, which
// is set back to what it was).
#pragma once

#include "vantacore/draw_scene.h"

#include "platform/com.h"

#include <cstdint>

struct ICamera;

namespace vantacore {

struct RenderOptions {
  bool levelOfDetail = true;  // false: every terrain tile at full detail
  double pixelError = 1.5;    // the largest screen-space error a terrain tile may show
};

struct FrameStats {
  std::uint64_t triangles = 0;       // drawn, skirts included
  std::uint32_t tilesDrawn = 0;
  std::uint32_t tilesCulled = 0;     // outside the view
  std::uint32_t layersBlended = 0;
  double cameraSeconds = 0;          // spent in the camera's projection and model-view calls
};

// E_POINTER for a null camera; E_OUTOFMEMORY when memory runs out (the OpenGL state is
// put back all the same); S_OK otherwise (an empty scene draws the background).
HRESULT RenderFrame(ICamera* camera, const DrawScene& scene, const RenderOptions& options = {},
                    FrameStats* stats = nullptr);

}  // namespace vantacore
