// Colours of the posts: a ramp by height; a draped image is handed to the viewer core as a
// texture, over posts made white where it covers them (the texture multiplies them).
#include "gdal_support.h"
#include "terrain_grid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace vistaro {

namespace {

// Drapes are read at most this many pixels a side (GDAL resamples larger ones).
constexpr int kMaxDrapeSide = 4096;

// Five stops spread over the range of the grid's own heights, skipping posts without data. Heights
// from 100 to 300 put the second stop at 100 + 0.35 * 200 = 170.
std::vector<ColorStop> DefaultRamp(const vantacore::HeightGrid& grid) {
  float low = INFINITY, high = -INFINITY;
  for (float h : grid.heights)
    if (!std::isnan(h)) {
      low = std::min(low, h);
      high = std::max(high, h);
    }
  // With no valid post, low is still +infinity and high -infinity, so the test fails and both
  // become 0. On a flat grid the small minimum below keeps the range above zero.
  if (!(low <= high)) low = high = 0;
  const double range = std::max(double(high) - double(low), 1e-9);
  const auto at = [&](double share) { return double(low) + share * range; };
  return {{at(0.0), {70, 130, 60}},   {at(0.35), {150, 170, 90}}, {at(0.6), {140, 110, 70}},
          {at(0.85), {205, 200, 195}}, {at(1.0), {255, 255, 255}}};
}

// Expects the stops in ascending height. Heights at or below the first stop, and posts without
// data (NaN), take the first colour; heights above the last stop take the last one.
Rgb RampColor(const std::vector<ColorStop>& ramp, double h) {
  if (ramp.empty()) return {128, 128, 128};
  if (std::isnan(h) || h <= ramp.front().height) return ramp.front().color;
  for (std::size_t i = 0; i + 1 < ramp.size(); ++i) {
    const ColorStop &a = ramp[i], &b = ramp[i + 1];
    if (h > b.height) continue;
    // With numeric stop heights, h is already above a.height here, because the earlier segments
    // were passed over. Between stops at 0 and 10 with reds 100 and 200, h = 2.5 gives f = 0.25
    // and red 125.
    const double f = b.height > a.height ? (h - a.height) / (b.height - a.height) : 1.0;
    const auto mix = [f](std::uint8_t x, std::uint8_t y) {
      return std::uint8_t(std::lround(x + f * (double(y) - double(x))));
    };
    return {mix(a.color.red, b.color.red), mix(a.color.green, b.color.green),
            mix(a.color.blue, b.color.blue)};
  }
  return ramp.back().color;
}

// Fills the drape with three bytes a pixel, red, green and blue together. A failure can leave it
// part filled, so the caller reads into a local drape and moves it into the grid only on success.
HRESULT ReadDrape(const char* path, const std::string& sceneWkt, vantacore::DrapeImage* drape) {
  SceneRaster raster;
  if (const HRESULT hr = raster.Open(path, sceneWkt, "Byte"); FAILED(hr)) return hr;
  QuietGdal quiet;
  const int bands = GDALGetRasterCount(raster.Source());
  void* dataset = raster.Data();
  const int width = GDALGetRasterXSize(dataset), height = GDALGetRasterYSize(dataset);
  if (width < 1 || height < 1) return VISTARO_E_WRONG_KIND;
  double t[6] = {0, 1, 0, 0, 0, 1};
  GDALGetGeoTransform(dataset, t);
  // Read no more than kMaxDrapeSide a side: each read pixel then spans several.
  drape->width = std::min(width, kMaxDrapeSide);
  drape->height = std::min(height, kMaxDrapeSide);
  // The origin stays and the pixel steps grow by the reduction, so the smaller image covers the
  // same ground. A width of 10000 read as 4096 gives sx = 2.44140625 source pixels for each one
  // read.
  const double sx = double(width) / drape->width, sy = double(height) / drape->height;
  const double read[6] = {t[0], t[1] * sx, t[2] * sy, t[3], t[4] * sx, t[5] * sy};
  double inverse[6];
  // A transform without an inverse could not place posts on the image, so it is refused before any
  // pixel is read.
  if (!GDALInvGeoTransform(const_cast<double*>(read), inverse)) return VISTARO_E_UNREADABLE;
  std::copy(read, read + 6, drape->transform);

  const std::size_t pixels = std::size_t(drape->width) * std::size_t(drape->height);
  try {
    drape->rgb.assign(pixels * 3, 0);
    std::vector<std::uint8_t> plane(pixels);
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    // With one or two bands only band 1 is read, as palette indices if it has a colour table and
    // as grey if not. From three bands on, the first three are taken as red, green and blue.
    GDALColorTableH palette = bands < 3 ? GDALGetRasterColorTable(first) : nullptr;
    const int channels = bands >= 3 ? 3 : 1;
    for (int c = 0; c < channels; ++c) {
      GDALRasterBandH band = GDALGetRasterBand(dataset, c + 1);
      if (!band || GDALRasterIO(band, GF_Read, 0, 0, width, height, plane.data(), drape->width,
                                drape->height, GDT_Byte, 0, 0) != CE_None)
        return VISTARO_E_UNREADABLE;
      for (std::size_t i = 0; i < pixels; ++i) {
        if (channels == 3) {
          drape->rgb[i * 3 + std::size_t(c)] = plane[i];
        } else if (palette) {
          // An index outside the palette has no entry, and its pixel keeps the black that assign
          // gave it.
          const GDALColorEntry* entry = GDALGetColorEntry(palette, plane[i]);
          if (entry) {
            drape->rgb[i * 3] = std::uint8_t(entry->c1);
            drape->rgb[i * 3 + 1] = std::uint8_t(entry->c2);
            drape->rgb[i * 3 + 2] = std::uint8_t(entry->c3);
          }
        } else {
          drape->rgb[i * 3] = drape->rgb[i * 3 + 1] = drape->rgb[i * 3 + 2] = plane[i];
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace

// Gives every post its ramp colour first, so posts outside the drape, or all of them when reading
// the drape fails, still have colours. The colours run parallel to heights, three bytes a post.
HRESULT ColorHeightGrid(const TerrainOptions& options, const std::string& sceneWkt,
                        vantacore::HeightGrid* grid) {
  const std::size_t posts = grid->heights.size();
  try {
    const std::vector<ColorStop> ramp = options.ramp.empty() ? DefaultRamp(*grid) : options.ramp;
    grid->colors.resize(posts * 3);
    for (std::size_t i = 0; i < posts; ++i) {
      const Rgb c = RampColor(ramp, grid->heights[i]);
      grid->colors[i * 3] = c.red;
      grid->colors[i * 3 + 1] = c.green;
      grid->colors[i * 3 + 2] = c.blue;
    }
    if (!options.drape) return S_OK;
    vantacore::DrapeImage drape;
    const HRESULT result = ReadDrape(options.drape, sceneWkt, &drape);
    if (FAILED(result)) return result;
    // The inverse takes scene coordinates to the drape's pixel coordinates, whose whole numbers
    // are pixel corners.
    double inv[6];
    if (!GDALInvGeoTransform(drape.transform, inv)) return VISTARO_E_UNREADABLE;
    const double* t = grid->transform;
    for (int r = 0; r < grid->rows; ++r)
      for (int c = 0; c < grid->columns; ++c) {
        const double x = t[0] + c * t[1] + r * t[2], y = t[3] + c * t[4] + r * t[5];
        const double px = inv[0] + x * inv[1] + y * inv[2], py = inv[3] + x * inv[4] + y * inv[5];
        // Written as a negated test so that a NaN position is skipped as well. The far edges count
        // as covered, so a post exactly on the image's right or bottom border turns white.
        if (!(px >= 0 && py >= 0 && px <= drape.width && py <= drape.height)) continue;
        const std::size_t at = (std::size_t(r) * std::size_t(grid->columns) + std::size_t(c)) * 3;
        std::fill_n(&grid->colors[at], 3, std::uint8_t(255));
      }
    grid->drape = std::move(drape);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace vistaro
