// Procedural height grids: fractal value noise from a seeded hash, so that the demo and
// the benchmarks need no data file and the same seed always gives the same terrain.
#include "terrain_grid.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace vistaro {

namespace {

// The lattice value at (x, y) of one octave: a 64-bit mix (splitmix64's finaliser) of
// the coordinates, the octave and the seed, mapped to [0, 1).
double Lattice(std::int64_t x, std::int64_t y, int octave, std::uint32_t seed) {
  std::uint64_t z = std::uint64_t(x) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full ^
                    (std::uint64_t(octave) << 32) ^ seed;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return double(z >> 11) / double(1ull << 53);
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise: the lattice values around (x, y) blended with a smoothstep.
double Noise(double x, double y, int octave, std::uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = std::int64_t(fx), iy = std::int64_t(fy);
  const double u = Smooth(x - fx), v = Smooth(y - fy);
  const double a = Lattice(ix, iy, octave, seed), b = Lattice(ix + 1, iy, octave, seed);
  const double c = Lattice(ix, iy + 1, octave, seed), d = Lattice(ix + 1, iy + 1, octave, seed);
  return (1 - v) * ((1 - u) * a + u * b) + v * ((1 - u) * c + u * d);
}

// The coarsest octave has one lattice cell per this many posts.
constexpr double kBasePeriod = 64;

}  // namespace

HRESULT GenerateHeightGrid(const ProceduralTerrain& terrain, vantacore::HeightGrid* grid) {
  if (terrain.columns < 2 || terrain.rows < 2 || terrain.octaves < 1 || terrain.octaves > 16 ||
      !(terrain.cellSize > 0) || !std::isfinite(terrain.cellSize) ||
      !std::isfinite(terrain.height) || !std::isfinite(terrain.originX) ||
      !std::isfinite(terrain.originY))
    return E_INVALIDARG;
  if (1LL * terrain.columns * terrain.rows > kMaxTerrainPosts) return VISTARO_E_TOO_LARGE;
  try {
    grid->columns = terrain.columns;
    grid->rows = terrain.rows;
    grid->heights.resize(std::size_t(terrain.columns) * std::size_t(terrain.rows));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  double total = 0;
  for (int o = 0; o < terrain.octaves; ++o) total += std::ldexp(1.0, -o);
  for (int r = 0; r < terrain.rows; ++r)
    for (int c = 0; c < terrain.columns; ++c) {
      double sum = 0;
      for (int o = 0; o < terrain.octaves; ++o) {
        const double frequency = std::ldexp(1.0, o) / kBasePeriod;
        sum += std::ldexp(1.0, -o) * Noise(c * frequency, r * frequency, o, terrain.seed);
      }
      grid->heights[std::size_t(r) * std::size_t(terrain.columns) + std::size_t(c)] =
          float(terrain.height * sum / total);
    }
  // Row 0 is the southern row here: y grows with the row.
  const double t[6] = {terrain.originX, terrain.cellSize, 0, terrain.originY, 0, terrain.cellSize};
  std::copy(t, t + 6, grid->transform);
  return S_OK;
}

}  // namespace vistaro
