// Vector files through GDAL/OGR: points, lines and polygons (extruded by a height
// attribute) of every layer, transformed into the scene's reference.
#pragma once

#include "layer_content.h"

#include "vistaro/content.h"

#include <string>

namespace vistaro {

// Vertices a vector layer may have; more are refused.
inline constexpr std::size_t kMaxVectorVertices = std::size_t(1) << 24;

HRESULT ReadVectorFile(const char* path, const std::string& sceneWkt, const VectorOptions& options,
                       LayerContent* content);

}  // namespace vistaro
