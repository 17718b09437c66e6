// Polygons (an outer ring and holes, odd winding) cut into triangles by GLU's tessellator,
// a CPU algorithm that needs no rendering context.
#pragma once

#include "stratix/host/wkspointz.h"

#include <vector>

namespace vistaro {

using Ring = std::vector<WKSPointZ>;

// Triangle corners, three per triangle; false when the tessellator refuses the rings
// (triangles then holds nothing) or memory runs out.
bool Tessellate(const std::vector<Ring>& rings, std::vector<WKSPointZ>* triangles);

}  // namespace vistaro
