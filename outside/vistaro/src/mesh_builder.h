// Collects vertices in map units (double precision) and makes the viewer core's mesh of
// them, relative to the centre of their bounds.
#pragma once

#include "vistaro/content.h"

#include "vantacore/draw_scene.h"

#include <memory>
#include <vector>

namespace vistaro {

class MeshBuilder {
 public:
  explicit MeshBuilder(vantacore::Mesh::Kind kind, float size = 1.0f) : kind_(kind), size_(size) {}

  // A vertex; the normal only for lit triangles (all or none of a mesh's vertices).
  void Add(const WKSPointZ& p, Rgb color);
  void Add(const WKSPointZ& p, const WKSPointZ& normal, Rgb color);
  std::size_t Count() const { return points_.size(); }
  // Null when there is nothing. Throws std::bad_alloc.
  std::shared_ptr<const vantacore::Mesh> Make() const;

 private:
  vantacore::Mesh::Kind kind_;
  float size_;
  std::vector<WKSPointZ> points_;
  std::vector<WKSPointZ> normals_;
  std::vector<Rgb> colors_;
};

}  // namespace vistaro
