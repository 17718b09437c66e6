// Built-in meshes: solid boxes, lit, with one colour.
#pragma once

#include "vistaro/content.h"

#include "vantacore/draw_scene.h"

namespace vistaro {

// The six faces of the box (four vertices each, normals outward).
vantacore::Mesh BoxMesh(const BoundingBox& box, Rgb color);

}  // namespace vistaro
