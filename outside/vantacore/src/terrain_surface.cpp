// The terrain's tiles: their bounds and per-level errors, measured once, and their meshes,
// built when a frame first needs a tile at a level.
#include "vantacore/terrain_surface.h"

#include "vantacore/draw_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace vantacore {

namespace {

// Posts of a tile side of `cells` cells at step `step`: 0, step, 2 step, ..., and the last.
std::vector<int> Samples(int cells, int step) {
  // Samples(10, 4) is 0, 4, 8, 10: the last interval may be shorter, but the tile's far border is
  // kept, so neighbouring tiles meet. With at least one cell there are at least two samples.
  std::vector<int> samples;
  for (int i = 0; i < cells; i += step) samples.push_back(i);
  samples.push_back(cells);
  return samples;
}

// The interval of samples that holds i: samples[k] <= i <= samples[k + 1].
int IntervalOf(const std::vector<int>& samples, int i) {
  // In 0, 4, 8, 10 a sample belongs to the interval it starts, so 4 gives 1; the last one, 10,
  // starts none and is held at interval 2.
  const auto after = std::upper_bound(samples.begin(), samples.end(), i);
  const int k = int(after - samples.begin()) - 1;
  return std::min(k, int(samples.size()) - 2);
}

}  // namespace

// Returns null for input the tiles cannot be built from, and also when memory runs out while
// building. The other methods index heights and colors and divide by determinants without testing
// again, relying on these checks.
std::shared_ptr<const TerrainSurface> TerrainSurface::Make(HeightGrid grid) {
  constexpr long long kMaxPosts = 1LL << 28;
  if (grid.columns < 2 || grid.rows < 2) return nullptr;
  const long long posts = 1LL * grid.columns * grid.rows;
  if (posts > kMaxPosts || grid.heights.size() != std::size_t(posts) ||
      grid.colors.size() != std::size_t(posts) * 3)
    return nullptr;
  // The six terms map column i and row j to x = t0 + i t1 + j t2 and y = t3 + i t4 + j t5. A zero
  // determinant would fold the grid onto a line and leave nothing to invert.
  const auto invertible = [](const double* t) {
    const double determinant = t[1] * t[5] - t[2] * t[4];
    return std::isfinite(determinant) && determinant != 0 &&
           std::all_of(t, t + 6, [](double v) { return std::isfinite(v); });
  };
  if (!invertible(grid.transform)) return nullptr;
  const DrapeImage& drape = grid.drape;
  // Width 0 means no drape, and the drape's other fields are then not looked at.
  if (drape.width != 0 &&
      (drape.width < 0 || drape.height < 1 || drape.width > DrapeImage::kMaxSide ||
       drape.height > DrapeImage::kMaxSide ||
       drape.rgb.size() != std::size_t(drape.width) * std::size_t(drape.height) * 3 ||
       !invertible(drape.transform)))
    return nullptr;
  try {
    auto surface = std::make_shared<TerrainSurface>(std::move(grid));
    if (!surface->bounds_) return nullptr;
    return surface;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

TerrainSurface::TerrainSurface(HeightGrid grid) : grid_(std::move(grid)) {
  const int cellColumns = grid_.columns - 1, cellRows = grid_.rows - 1;
  // Rounds up, so a remainder gets a smaller tile: if kTileCells were 64, 130 cells would make
  // tiles of 64, 64 and 2. Tiles split cells, not posts, so the posts on a shared border belong to
  // both tiles.
  tileColumns_ = (cellColumns + kTileCells - 1) / kTileCells;
  tileRows_ = (cellRows + kTileCells - 1) / kTileCells;
  // One level for each doubling of the step up to kTileCells: a value of 64 would give steps 1 to
  // 64, 7 levels.
  for (int step = 1; step <= kTileCells; step *= 2) ++levels_;
  tiles_.resize(std::size_t(tileColumns_) * tileRows_);
  for (int tr = 0; tr < tileRows_; ++tr)
    for (int tc = 0; tc < tileColumns_; ++tc) {
      Tile& tile = tiles_[std::size_t(tr) * tileColumns_ + tc];
      tile.column0 = tc * kTileCells;
      tile.row0 = tr * kTileCells;
      tile.columns = std::min(kTileCells, cellColumns - tile.column0);
      tile.rows = std::min(kTileCells, cellRows - tile.row0);
    }
  // The origin first (the centre of the posts' plan, height 0), then the measures.
  MaybeBox plan;
  // All four corners count, because a rotated or sheared grid need not have its extremes at two
  // opposite ones.
  for (int corner = 0; corner < 4; ++corner) {
    const int c = (corner & 1) ? cellColumns : 0, r = (corner & 2) ? cellRows : 0;
    const double* t = grid_.transform;
    Extend(plan, WKSPointZ{t[0] + c * t[1] + r * t[2], t[3] + c * t[4] + r * t[5], 0});
  }
  origin_ = {plan->Centre().X, plan->Centre().Y, 0};
  if (grid_.drape.width > 0) {
    const double* t = grid_.drape.transform;
    const double d = t[1] * t[5] - t[2] * t[4];
    // x = t0 + i t1 + j t2, y = t3 + i t4 + j t5 solved for i and j.
    drapeInverse_[1] = t[5] / d;
    drapeInverse_[2] = -t[2] / d;
    drapeInverse_[4] = -t[4] / d;
    drapeInverse_[5] = t[1] / d;
    // The constant terms make the drape's corner column 0 and row 0: at x = t0, y = t3 both i and
    // j come out 0.
    drapeInverse_[0] = -(drapeInverse_[1] * t[0] + drapeInverse_[2] * t[3]);
    drapeInverse_[3] = -(drapeInverse_[4] * t[0] + drapeInverse_[5] * t[3]);
  }
  Measure();
}

// The result is relative to origin_, which must be set before the first call. A post without data
// gets height 0 as a placeholder; Measure and BuildTileMesh test the height themselves.
WKSPointZ TerrainSurface::PostPosition(int column, int row) const {
  const double* t = grid_.transform;
  const float h = grid_.heights[std::size_t(row) * grid_.columns + column];
  return {t[0] + column * t[1] + row * t[2] - origin_.X,
          t[3] + column * t[4] + row * t[5] - origin_.Y, std::isnan(h) ? 0.0 : double(h)};
}

// Fills each tile's bounds, triangle counts and errors, plus the bounds of the whole surface. For
// a tile with no heights the bounds stay empty and the rest zero.
void TerrainSurface::Measure() {
  const auto height = [this](int c, int r) {
    return grid_.heights[std::size_t(r) * grid_.columns + c];
  };
  for (Tile& tile : tiles_) {
    tile.errors.assign(std::size_t(levels_), 0.0);
    tile.triangles.assign(std::size_t(levels_), 0);
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (int j = 0; j <= tile.rows; ++j)
      for (int i = 0; i <= tile.columns; ++i) {
        const float h = height(tile.column0 + i, tile.row0 + j);
        if (std::isnan(h)) continue;
        low = std::min(low, h);
        high = std::max(high, h);
        WKSPointZ p = PostPosition(tile.column0 + i, tile.row0 + j);
        // Bounds are kept in world coordinates, hence the origin added back.
        Extend(tile.bounds, p + origin_);
      }
    if (!tile.bounds) continue;
    Extend(bounds_, tile.bounds);
    const double range = double(high) - double(low);
    const double* t = grid_.transform;
    const double cell = std::sqrt(std::fabs(t[1] * t[5] - t[2] * t[4]));

    for (int level = 0, step = 1; level < levels_; ++level, step *= 2) {
      const std::vector<int> cs = Samples(tile.columns, step), rs = Samples(tile.rows, step);
      const auto at = [&](int i, int j) { return height(tile.column0 + i, tile.row0 + j); };
      std::uint32_t triangles = 0;
      for (std::size_t b = 0; b + 1 < rs.size(); ++b)
        for (std::size_t a = 0; a + 1 < cs.size(); ++a) {
          const bool p00 = !std::isnan(at(cs[a], rs[b])), p10 = !std::isnan(at(cs[a + 1], rs[b]));
          const bool p01 = !std::isnan(at(cs[a], rs[b + 1]));
          const bool p11 = !std::isnan(at(cs[a + 1], rs[b + 1]));
          // The same two triangles per cell and the same corner tests as in BuildTileMesh; skirts
          // are not counted.
          triangles += (p00 && p10 && p11) + (p00 && p11 && p01);
        }
      tile.triangles[std::size_t(level)] = triangles;
      if (level == 0) continue;
      double error = 0;
      // At each post with data, the level's height is interpolated from the four samples around it
      // and compared with the real one: halfway between rows at 10 and 20 it is 15, so a post at
      // 18 makes the error 3.
      for (int j = 0; j <= tile.rows; ++j) {
        const int b = IntervalOf(rs, j);
        const double fy = double(j - rs[b]) / (rs[b + 1] - rs[b]);
        for (int i = 0; i <= tile.columns; ++i) {
          const float h = at(i, j);
          if (std::isnan(h)) continue;
          const int a = IntervalOf(cs, i);
          const double fx = double(i - cs[a]) / (cs[a + 1] - cs[a]);
          const float h00 = at(cs[a], rs[b]), h10 = at(cs[a + 1], rs[b]);
          const float h01 = at(cs[a], rs[b + 1]), h11 = at(cs[a + 1], rs[b + 1]);
          // One missing corner is enough, though one of the cell's two triangles may remain. With
          // step 4 and cell 10 the error is at least 40.
          if (std::isnan(h00) || std::isnan(h10) || std::isnan(h01) || std::isnan(h11)) {
            // The level leaves a hole where the grid has data: as large as its cells.
            error = std::max(error, std::max(range, step * cell));
            continue;
          }
          const double coarse = (1 - fy) * ((1 - fx) * h00 + fx * h10) + fy * ((1 - fx) * h01 + fx * h11);
          error = std::max(error, std::fabs(coarse - h));
        }
      }
      // A coarser level never claims to be closer than a finer one.
      tile.errors[std::size_t(level)] = std::max(error, tile.errors[std::size_t(level) - 1]);
    }
  }
}

// Works on the whole grid, not on a tile or level, so a post shared by two tiles gets the same
// normal in both and the shading shows no seam.
WKSPointZ TerrainSurface::PostNormal(int column, int row) const {
  const auto height = [this](int c, int r) -> double {
    return grid_.heights[std::size_t(r) * grid_.columns + c];
  };
  // Central differences, one-sided at the border and beside posts without data.
  const auto slope = [&](int c0, int r0, int c1, int r1, int c2, int r2) {
    const double h0 = height(c0, r0), h1 = height(c1, r1), h2 = height(c2, r2);
    if (!std::isnan(h0) && !std::isnan(h2)) return (h2 - h0) / 2;
    if (!std::isnan(h2) && !std::isnan(h1)) return h2 - h1;
    if (!std::isnan(h0) && !std::isnan(h1)) return h1 - h0;
    return 0.0;
  };
  const int cl = std::max(column - 1, 0), cr = std::min(column + 1, grid_.columns - 1);
  const int rd = std::max(row - 1, 0), ru = std::min(row + 1, grid_.rows - 1);
  double dzdc = slope(cl, row, column, row, cr, row);
  double dzdr = slope(column, rd, column, row, column, ru);
  // At the border one neighbour is the post itself, so the halved difference is half the slope:
  // heights 10 and 16 give 3, doubled to 6.
  if (cr - cl == 1) dzdc *= 2;  // one step, not two, at the border
  if (ru - rd == 1) dzdr *= 2;
  const double* t = grid_.transform;
  const WKSPointZ alongColumns{t[1], t[4], dzdc}, alongRows{t[2], t[5], dzdr};
  WKSPointZ n = alongColumns % alongRows;
  // The cross product points down for a grid with a negative determinant; the lit side is the
  // upper one.
  if (n.Z < 0) n = -1.0 * n;
  return n.Scale(1.0);
}

Mesh TerrainSurface::BuildTileMesh(int index, int level) const {
  const Tile& tile = tiles_[std::size_t(index)];
  const int step = 1 << level;
  const std::vector<int> cs = Samples(tile.columns, step), rs = Samples(tile.rows, step);
  const std::size_t width = cs.size();
  Mesh mesh;
  mesh.kind = Mesh::Kind::Triangles;
  mesh.origin = origin_;
  mesh.bounds = tile.bounds;
  const std::size_t posts = width * rs.size();
  mesh.positions.reserve(posts * 3);
  mesh.normals.reserve(posts * 3);
  mesh.colors.reserve(posts * 4);
  // Posts without data still get a vertex, so that vertex(a, b) stays b * width + a; valid keeps
  // them out of the triangles and skirts.
  std::vector<bool> valid(posts);
  const auto addVertex = [&mesh](const WKSPointZ& p, const WKSPointZ& n, const std::uint8_t* rgb) {
    mesh.positions.insert(mesh.positions.end(), {float(p.X), float(p.Y), float(p.Z)});
    mesh.normals.insert(mesh.normals.end(), {float(n.X), float(n.Y), float(n.Z)});
    mesh.colors.insert(mesh.colors.end(), {rgb[0], rgb[1], rgb[2], std::uint8_t(255)});
  };
  for (std::size_t b = 0; b < rs.size(); ++b)
    for (std::size_t a = 0; a < width; ++a) {
      const int c = tile.column0 + cs[a], r = tile.row0 + rs[b];
      const std::size_t post = std::size_t(r) * grid_.columns + c;
      valid[b * width + a] = !std::isnan(grid_.heights[post]);
      addVertex(PostPosition(c, r), PostNormal(c, r), &grid_.colors[post * 3]);
    }
  const auto vertex = [width](std::size_t a, std::size_t b) { return std::uint32_t(b * width + a); };
  // Triangles counter-clockwise seen from above (the lit front side): a grid whose rows
  // run south (a north-up raster) turns the other way round.
  const double* t = grid_.transform;
  const bool mirrored = t[1] * t[5] - t[2] * t[4] < 0;
  const auto triangle = [&mesh, mirrored](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (mirrored) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  };
  for (std::size_t b = 0; b + 1 < rs.size(); ++b)
    for (std::size_t a = 0; a + 1 < width; ++a) {
      const std::uint32_t v00 = vertex(a, b), v10 = vertex(a + 1, b), v01 = vertex(a, b + 1),
                          v11 = vertex(a + 1, b + 1);
      // Both triangles share the diagonal from v00 to v11: a missing v10 or v01 costs one
      // triangle, a missing v00 or v11 both.
      if (valid[v00] && valid[v10] && valid[v11]) triangle(v00, v10, v11);
      if (valid[v00] && valid[v11] && valid[v01]) triangle(v00, v11, v01);
    }

  // Skirts along the four edges, hanging by the level's error (and a little more).
  const double cell = std::sqrt(std::fabs(t[1] * t[5] - t[2] * t[4]));
  // A neighbour at another level can have a different border line, and the skirt covers the gap
  // between them. The added 1% of the sample spacing leaves a skirt even at level 0, where the
  // error is 0. Error 3, step 4 and cell 10 give a depth of 3.4.
  const float depth = float(tile.errors[std::size_t(level)] + 0.01 * cell * step);
  std::vector<std::uint32_t> edge;
  // Hangs one quad under each pair of neighbours in edge, skipping pairs with no data at either
  // end.
  const auto skirt = [&]() {
    for (std::size_t k = 0; k + 1 < edge.size(); ++k) {
      const std::uint32_t p = edge[k], q = edge[k + 1];
      if (!valid[p] || !valid[q]) continue;
      // The lowered copies of p and q become base and base + 1. The braces copy the values out
      // before insert can reallocate the vector they come from.
      const std::uint32_t base = std::uint32_t(mesh.VertexCount());
      for (std::uint32_t v : {p, q}) {
        mesh.positions.insert(mesh.positions.end(),
                              {mesh.positions[v * 3], mesh.positions[v * 3 + 1],
                               mesh.positions[v * 3 + 2] - depth});
        mesh.normals.insert(mesh.normals.end(), {mesh.normals[v * 3], mesh.normals[v * 3 + 1],
                                                 mesh.normals[v * 3 + 2]});
        mesh.colors.insert(mesh.colors.end(), {mesh.colors[v * 4], mesh.colors[v * 4 + 1],
                                               mesh.colors[v * 4 + 2], mesh.colors[v * 4 + 3]});
      }
      mesh.indices.insert(mesh.indices.end(), {p, q, base + 1, p, base + 1, base});
    }
  };
  const std::size_t last = rs.size() - 1;
  edge.clear();
  for (std::size_t a = 0; a < width; ++a) edge.push_back(vertex(a, 0));
  skirt();
  edge.clear();
  for (std::size_t a = 0; a < width; ++a) edge.push_back(vertex(a, last));
  skirt();
  edge.clear();
  for (std::size_t b = 0; b <= last; ++b) edge.push_back(vertex(0, b));
  skirt();
  edge.clear();
  for (std::size_t b = 0; b <= last; ++b) edge.push_back(vertex(width - 1, b));
  skirt();
  return mesh;
}

}  // namespace vantacore
