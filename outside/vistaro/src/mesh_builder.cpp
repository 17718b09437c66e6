/*
 * Gathers vertices in parallel arrays and packs them into flat float and byte arrays. Make leaves
 * the collected vertices untouched, so it can be called again after further Add calls.
 */
#include "mesh_builder.h"

namespace vistaro {

void MeshBuilder::Add(const WKSPointZ& p, Rgb color) {
  points_.push_back(p);
  colors_.push_back(color);
}

void MeshBuilder::Add(const WKSPointZ& p, const WKSPointZ& normal, Rgb color) {
  Add(p, color);
  normals_.push_back(normal);
}

std::shared_ptr<const vantacore::Mesh> MeshBuilder::Make() const {
  // Without a point, box below would stay empty and could not give a centre.
  if (points_.empty()) return nullptr;
  auto mesh = std::make_shared<vantacore::Mesh>();
  mesh->kind = kind_;
  mesh->size = size_;
  MaybeBox box;
  for (const WKSPointZ& p : points_) Extend(box, p);
  // Floats near 500000 are 0.03125 apart. Subtracting the centre in double precision first keeps
  // detail: X values 500000.25 and 500002.25 become -1 and 1.
  mesh->origin = box->Centre();
  mesh->positions.reserve(points_.size() * 3);
  mesh->colors.reserve(points_.size() * 4);
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const WKSPointZ p = points_[i] - mesh->origin;
    mesh->positions.insert(mesh->positions.end(), {float(p.X), float(p.Y), float(p.Z)});
    const Rgb c = colors_[i];
    mesh->colors.insert(mesh->colors.end(), {c.red, c.green, c.blue, std::uint8_t(255)});
  }
  // Normals are matched to vertices by index, so they are left out unless each vertex has one.
  if (normals_.size() == points_.size()) {
    mesh->normals.reserve(points_.size() * 3);
    for (const WKSPointZ& n : normals_)
      mesh->normals.insert(mesh->normals.end(), {float(n.X), float(n.Y), float(n.Z)});
  }
  mesh->bounds = box;
  return mesh;
}

}  // namespace vistaro
