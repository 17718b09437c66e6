// What a host hands the viewer core to draw: a frame's scene-wide settings and its layers,
// each a matrix, an opacity and the geometry it holds. The geometry objects are immutable
// once made and shared (std::shared_ptr<const ...>), so a host keeps them between frames
// and the viewer core keeps their vertex buffers (per context) for as long as they live.
#pragma once

#include "vantacore/matrix.h"
#include "vantacore/terrain_surface.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace vantacore {

// Vertices in single precision relative to an origin in layer units (double precision),
// so that map coordinates far from zero keep their detail.
struct Mesh {
  enum class Kind { Triangles, Lines, Points };
  Kind kind = Kind::Triangles;
  WKSPointZ origin{};
  std::vector<float> positions;   // x, y, z per vertex, relative to origin
  std::vector<float> normals;     // x, y, z per vertex: lit triangles; empty: unlit
  std::vector<std::uint8_t> colors;  // r, g, b, a per vertex
  std::vector<std::uint32_t> indices;  // triangles or line pairs; empty: vertices in order
  float size = 1.0f;              // points: diameter; lines: width; in pixels
  MaybeBox bounds;                // layer units

  std::size_t VertexCount() const { return positions.size() / 3; }
  // Positions a multiple of 3, normals and colours sized for them, every index in range,
  // and whole primitives; recomputes nothing.
  bool Consistent() const;
  // The bounds of the positions (plus the origin), into bounds.
  void ComputeBounds();
};

using Drawable = std::variant<std::shared_ptr<const Mesh>, std::shared_ptr<const TerrainSurface>>;

struct DrawLayer {
  Matrix4 matrix;        // layer units to world units (the transforms above the layer)
  double opacity = 1.0;  // 0 not drawn .. 1 opaque; between: blended
  std::vector<Drawable> items;

  // The items' bounds mapped by the matrix.
  MaybeBox WorldBounds() const;
};

struct DrawScene {
  float background[3] = {0.0f, 0.0f, 0.0f};  // red, green, blue, 0 .. 1
  WKSPointZ sun{-0.5, 0.5, 0.70710678118654752};  // towards the sun, world axes
  // Percent: the diffuse share of the light; the rest is ambient. 0 draws flat colours,
  // 100 leaves the sides turned away from the sun black.
  int sunContrast = 50;
  double verticalExaggeration = 1.0;  // z scale of the whole scene about z = 0
  // The box of everything drawn (WorldBounds) outlined by its twelve edges, one pixel wide,
  // in the background's complementary colour, unlit and depth-tested.
  bool extentBox = false;
  std::vector<DrawLayer> layers;      // the layers to draw (hidden layers left out)

  // What is drawn, in world units with the vertical exaggeration applied: the box the
  // camera fits its projection to.
  MaybeBox WorldBounds() const;
};

}  // namespace vantacore
