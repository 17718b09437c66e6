// What a layer with data draws: the viewer core's geometry, in layer units (the scene's
// map units, before the transforms above the layer).
#pragma once

#include "vantacore/draw_scene.h"

#include <memory>
#include <vector>

namespace vistaro {

struct LayerContent {
  std::vector<vantacore::Drawable> items;

  MaybeBox GetBounds() const {
    vantacore::DrawLayer layer;
    layer.items = items;
    return layer.WorldBounds();
  }
};

}  // namespace vistaro
