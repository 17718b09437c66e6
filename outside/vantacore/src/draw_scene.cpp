/*
 * Checks a mesh's arrays for consistency and works out the boxes of meshes, layers and the whole
 * scene. Boxes are built from the bottom up: a drawable's stored box goes through its layer's
 * matrix, the layers' boxes are joined, and the vertical exaggeration stretches the result. A
 * mesh's box is read as stored, so ComputeBounds must run again after its positions or origin
 * change.
 */
#include "vantacore/draw_scene.h"

#include <algorithm>

namespace vantacore {

bool Mesh::Consistent() const {
  if (positions.size() % 3 != 0) return false;
  const std::size_t vertices = VertexCount();
  if (!normals.empty() && normals.size() != positions.size()) return false;
  if (colors.size() != vertices * 4) return false;
  if (vertices > 0xFFFFFFFFu) return false;
  const std::size_t perPrimitive = kind == Kind::Triangles ? 3 : kind == Kind::Lines ? 2 : 1;
  // Without indices the vertices themselves must fill whole primitives: 6 pass for triangles, 7
  // fail.
  const std::size_t count = indices.empty() ? vertices : indices.size();
  if (count % perPrimitive != 0) return false;
  return std::all_of(indices.begin(), indices.end(),
                     [vertices](std::uint32_t i) { return i < vertices; });
}

void Mesh::ComputeBounds() {
  bounds.reset();
  for (std::size_t i = 0; i + 2 < positions.size(); i += 3)
    Extend(bounds, origin + WKSPointZ{positions[i], positions[i + 1], positions[i + 2]});
}

namespace {
const MaybeBox& BoundsOf(const Drawable& item) {
  static const MaybeBox kNone;
  if (const auto* mesh = std::get_if<std::shared_ptr<const Mesh>>(&item))
    return *mesh ? (*mesh)->bounds : kNone;
  const auto& terrain = std::get<std::shared_ptr<const TerrainSurface>>(item);
  return terrain ? terrain->GetBounds() : kNone;
}
}  // namespace

MaybeBox DrawLayer::WorldBounds() const {
  MaybeBox box;
  for (const Drawable& item : items) Extend(box, matrix.Apply(BoundsOf(item)));
  return box;
}

MaybeBox DrawScene::WorldBounds() const {
  MaybeBox box;
  // Layers with zero opacity do not widen the extent.
  for (const DrawLayer& layer : layers)
    if (layer.opacity > 0) Extend(box, layer.WorldBounds());
  if (!box) return box;
  return Matrix4::Scaling(1, 1, verticalExaggeration).Apply(box);
}

}  // namespace vantacore
