// Ground heights of a terrain layer, for a host that lays things on the ground (roads,
// buildings, a path's heights) without drawing.
#include "vistaro/content.h"

#include "layer.h"

#include "vantacore/terrain_surface.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace vistaro {

namespace {

// The grid position (column, row) of a point: the inverse of the grid's geotransform.
bool GridPosition(const double t[6], double x, double y, double* column, double* row) {
  const double det = t[1] * t[5] - t[2] * t[4];
  if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
  const double dx = x - t[0], dy = y - t[3];
  *column = (t[5] * dx - t[2] * dy) / det;
  *row = (t[1] * dy - t[4] * dx) / det;
  return std::isfinite(*column) && std::isfinite(*row);
}

}  // namespace

HRESULT TerrainHeightAt(IHostLayer* layer, double x, double y, double* z) {
  if (!z) return E_POINTER;
  *z = NAN;
  ComPtr<Layer> own = Layer::From(layer);
  if (!own || !own->Content()) return E_INVALIDARG;
  const vantacore::TerrainSurface* terrain = nullptr;
  for (const vantacore::Drawable& item : own->Content()->items)
    if (auto* surface = std::get_if<std::shared_ptr<const vantacore::TerrainSurface>>(&item))
      terrain = surface->get();
  if (!terrain) return E_INVALIDARG;

  const vantacore::HeightGrid& grid = terrain->Grid();
  double column = 0, row = 0;
  if (!GridPosition(grid.transform, x, y, &column, &row)) return S_FALSE;
  if (column < 0 || row < 0 || column > grid.columns - 1 || row > grid.rows - 1) return S_FALSE;
  const int c = std::min(int(column), grid.columns - 2), r = std::min(int(row), grid.rows - 2);
  const double u = column - c, v = row - r;
  // Posts of no weight are left out, so a point on a post's row or column next to a post
  // without data still has a height.
  double h = 0;
  const double weights[4] = {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
  for (int k = 0; k < 4; ++k) {
    if (weights[k] == 0) continue;
    const double post = grid.heights[std::size_t(r + k / 2) * std::size_t(grid.columns) + std::size_t(c + k % 2)];
    if (std::isnan(post)) return S_FALSE;
    h += weights[k] * post;
  }
  *z = h;
  return S_OK;
}

}  // namespace vistaro
