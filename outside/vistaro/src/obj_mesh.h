// Wavefront OBJ files through tinyobjloader: the faces (triangulated), their normals (flat
// ones where the file has none) and their materials' diffuse colours.
#pragma once

#include "layer_content.h"

#include "vistaro/content.h"

namespace vistaro {

// Face corners a mesh layer may have; more are refused.
inline constexpr std::size_t kMaxMeshCorners = std::size_t(1) << 24;

HRESULT ReadObjFile(const char* path, const MeshOptions& options, LayerContent* content);

}  // namespace vistaro
