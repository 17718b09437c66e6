// Height grids from rasters: the first band, one post per pixel centre.
#include "gdal_support.h"
#include "terrain_grid.h"

#include <cmath>
#include <limits>
#include <new>

namespace vistaro {

// Reads the whole first band, turns pixels without data into NaN and sets the transform last. A
// failure after the sizes are stored leaves the grid part filled, so it is usable only on success.
HRESULT ReadHeightGrid(const char* path, const std::string& sceneWkt, vantacore::HeightGrid* grid) {
  SceneRaster raster;
  if (const HRESULT hr = raster.Open(path, sceneWkt, "Float32"); FAILED(hr)) return hr;
  QuietGdal quiet;
  void* dataset = raster.Data();

  // Kept as long long so that the product below cannot overflow an int before it is compared with
  // the limit: 50000 by 50000 is 2.5 billion posts, while 8192 by 8192 is exactly the limit.
  const long long columns = GDALGetRasterXSize(dataset), rows = GDALGetRasterYSize(dataset);
  if (columns < 2 || rows < 2) return VISTARO_E_WRONG_KIND;
  if (columns * rows > kMaxTerrainPosts) return VISTARO_E_TOO_LARGE;
  double t[6] = {0, 1, 0, 0, 0, 1};
  GDALGetGeoTransform(dataset, t);  // none: pixel units, as GDAL reports them
  GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
  if (!band) return VISTARO_E_UNREADABLE;

  try {
    grid->columns = int(columns);
    grid->rows = int(rows);
    grid->heights.assign(std::size_t(columns * rows), 0.0f);
    if (GDALRasterIO(band, GF_Read, 0, 0, int(columns), int(rows), grid->heights.data(),
                     int(columns), int(rows), GDT_Float32, 0, 0) != CE_None)
      return VISTARO_E_UNREADABLE;
    const int flags = GDALGetMaskFlags(band);
    int hasNoData = 0;
    const double noData = GDALGetRasterNoDataValue(band, &hasNoData);
    // The heights were read as floats, so the no-data value is rounded the same way before
    // comparing. As a double, a value such as -9999.1 would never equal its rounded pixels.
    const float noDataValue = float(noData);
    // The mask is read only when validity comes from something other than a no-data value, such as
    // an alpha band. A mask byte of 0 means no data.
    if (!(flags & GMF_ALL_VALID) && !(flags & GMF_NODATA)) {
      std::vector<unsigned char> mask(grid->heights.size());
      GDALRasterBandH maskBand = GDALGetMaskBand(band);
      if (!maskBand || GDALRasterIO(maskBand, GF_Read, 0, 0, int(columns), int(rows), mask.data(),
                                    int(columns), int(rows), GDT_Byte, 0, 0) != CE_None)
        return VISTARO_E_UNREADABLE;
      for (std::size_t i = 0; i < mask.size(); ++i)
        if (!mask[i]) grid->heights[i] = std::numeric_limits<float>::quiet_NaN();
    }
    // Infinite heights become NaN too, which leaves NaN as the single mark of a post without data.
    for (float& h : grid->heights)
      if (!std::isfinite(h) || (hasNoData && h == noDataValue))
        h = std::numeric_limits<float>::quiet_NaN();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // Posts at the pixel centres.
  grid->transform[0] = t[0] + 0.5 * t[1] + 0.5 * t[2];
  grid->transform[1] = t[1];
  grid->transform[2] = t[2];
  grid->transform[3] = t[3] + 0.5 * t[4] + 0.5 * t[5];
  grid->transform[4] = t[4];
  grid->transform[5] = t[5];
  return S_OK;
}

// The caller's array must hold columns * rows heights, row by row. They are copied as they are, so
// posts without data must already be NaN.
HRESULT CopyHeightGrid(int columns, int rows, const float* heights, const double geoTransform[6],
                       vantacore::HeightGrid* grid) {
  if (!heights || !geoTransform) return E_POINTER;
  if (columns < 2 || rows < 2) return E_INVALIDARG;
  if (1LL * columns * rows > kMaxTerrainPosts) return VISTARO_E_TOO_LARGE;
  try {
    grid->columns = columns;
    grid->rows = rows;
    grid->heights.assign(heights, heights + std::size_t(columns) * std::size_t(rows));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // The given transform names pixel corners, and the posts move half a pixel along both axes. An
  // origin of (100, 500) with steps of 10 and -10 puts the first post at (105, 495).
  const double* t = geoTransform;
  const double centred[6] = {t[0] + 0.5 * t[1] + 0.5 * t[2], t[1], t[2],
                             t[3] + 0.5 * t[4] + 0.5 * t[5], t[4], t[5]};
  std::copy(centred, centred + 6, grid->transform);
  return S_OK;
}

}  // namespace vistaro
