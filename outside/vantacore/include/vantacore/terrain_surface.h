// A terrain: a grid of height posts drawn in square tiles, each at a level of detail
// chosen per frame by its screen-space error. Level L takes every 2^L-th post of the
// tile; its error is the largest height difference between the full grid and the
// level's surface within the tile (or, where the level leaves out a post with data
// because a sampled neighbour has none, the level's cell size). Tiles carry skirts (strips hanging below their edges
// by their error) so that neighbours at different levels show no cracks.
#pragma once

#include "vantacore/matrix.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantacore {

struct Mesh;

// Posts in rows: post (c, r) lies at x = t[0] + c t[1] + r t[2], y = t[3] + c t[4] + r t[5]
// (layer units) with height heights[r * columns + c]; NaN is a post without data: the
// triangles that touch it are left out.
// An image laid over the terrain as a texture, so that its detail does not depend on the
// tiles' levels: pixel (i, j) covers x = t[0] + i t[1] + j t[2], y = t[3] + i t[4] + j t[5]
// (layer units; row 0 first). It is multiplied with the lit post colours, so posts under it
// should be white; beyond its edges the posts' own colours show.
struct DrapeImage {
  static constexpr int kMaxSide = 16384;
  int width = 0;  // 0: no drape
  int height = 0;
  double transform[6] = {0, 1, 0, 0, 0, 1};
  std::vector<std::uint8_t> rgb;  // r, g, b per pixel, rows in order
};

struct HeightGrid {
  int columns = 0;
  int rows = 0;
  double transform[6] = {0, 1, 0, 0, 0, 1};
  std::vector<float> heights;        // columns * rows
  std::vector<std::uint8_t> colors;  // r, g, b per post (3 * columns * rows)
  DrapeImage drape;
};

class TerrainSurface {
 public:
  static constexpr int kTileCells = 64;  // cells per tile side at full detail

  // Null when the grid is inconsistent (fewer than 2 x 2 posts, sizes that do not match,
  // a degenerate transform, no post with data, a drape of the wrong size or with a
  // degenerate transform) or memory runs out.
  static std::shared_ptr<const TerrainSurface> Make(HeightGrid grid);

  int TileColumns() const { return tileColumns_; }
  int TileRows() const { return tileRows_; }
  int TileCount() const { return tileColumns_ * tileRows_; }
  int Levels() const { return levels_; }
  const HeightGrid& Grid() const { return grid_; }
  bool HasDrape() const { return grid_.drape.width > 0; }
  // Maps layer units to the drape's pixel coordinates (column, row): GDAL's inverse form.
  const double* DrapeInverse() const { return drapeInverse_; }
  // Layer units; the tiles' vertices are relative to Origin().
  const MaybeBox& GetBounds() const { return bounds_; }
  const WKSPointZ& Origin() const { return origin_; }
  const MaybeBox& TileBounds(int tile) const { return tiles_[tile].bounds; }
  // Layer units (heights); 0 at level 0.
  double TileError(int tile, int level) const { return tiles_[tile].errors[level]; }
  // Triangles of the tile at the level, skirts left out.
  std::uint32_t TileTriangles(int tile, int level) const { return tiles_[tile].triangles[level]; }
  // The tile's triangles at the level with its skirts, lit (normals from the full grid).
  Mesh BuildTileMesh(int tile, int level) const;

  struct Tile {
    int column0, row0, columns, rows;  // posts: [column0, column0 + columns], cells counted
    MaybeBox bounds;  // none: no post with data
    std::vector<double> errors;                // per level
    std::vector<std::uint32_t> triangles;      // per level
  };

  explicit TerrainSurface(HeightGrid grid);  // use Make

 private:
  void Measure();
  WKSPointZ PostPosition(int column, int row) const;  // relative to the origin
  WKSPointZ PostNormal(int column, int row) const;

  HeightGrid grid_;
  int tileColumns_ = 0;
  int tileRows_ = 0;
  int levels_ = 0;
  MaybeBox bounds_;
  WKSPointZ origin_{};
  double drapeInverse_[6] = {};
  std::vector<Tile> tiles_;
};

}  // namespace vantacore
