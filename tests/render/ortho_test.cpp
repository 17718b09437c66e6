// The orthographic top view: a square covers the pixel rectangle that the camera's fit of
// the scene to the viewport gives; a terrain read from a GeoTIFF lands where its
// geotransform puts its pixel centres.
#include "render_support.h"

#include "support/scratch_dir.h"

#include <gdal.h>

#include <cmath>

namespace render_test {
namespace {

constexpr vistaro::Rgb kBlue{0, 0, 255};
constexpr Rgb8 kBluePixel{0, 0, 255};

class OrthoView : public RenderScene {
 protected:
  // The top view of the scene's box on a viewport of width x height.
  void LookDown(const BoundingBox& sceneBox, int width, int height) const {
    ComPtr<ICamera3> camera = Camera();
    ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
    ASSERT_EQ(camera->SetViewport(0, 0, width, height), S_OK);
    ASSERT_EQ(camera->ZoomToExtent(test_support::MakeEnvelope(sceneBox.xmin, sceneBox.ymin,
                                                              sceneBox.zmin, sceneBox.xmax,
                                                              sceneBox.ymax, sceneBox.zmax)
                                       .get()),
              S_OK);
  }
};

// Every pixel of the columns [x0, x1) and rows [y0, y1) has the colour.
::testing::AssertionResult Covered(const Picture& picture, int x0, int x1, int y0, int y1,
                                   Rgb8 colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!(picture.At(x, y) == colour))
        return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is "
                                             << ::testing::PrintToString(picture.At(x, y));
  return ::testing::AssertionSuccess();
}

// Scene 0..200 on 128 x 96 pixels: the camera widens x to the viewport's aspect,
// e = (sy / sx - 1) * 200 / 2 on each side, so one pixel spans 200 / 96 units and the
// square 0..100 covers the columns from e / (200 / 96) and the rows from 0, 100 / (200 / 96)
// pixels each way.
TEST_F(OrthoView, SquareFillsTheExpectedPixelRectangle) {
  AddBox(u"square", {0, 0, 0, 100, 100, 1}, kBlue);
  AddBox(u"corner", {190, 190, 0, 200, 200, 1}, {0, 255, 0});
  LookDown({0, 0, 0, 200, 200, 1}, kSurfaceWidth, kSurfaceHeight);
  const Picture picture = Draw();

  const double sx = 200.0 / kSurfaceWidth, sy = 200.0 / kSurfaceHeight;
  const double widened = (sy / sx - 1) * 200 * 0.5;
  const double unitsPerPixel = sy;
  const int left = int(std::lround(widened / unitsPerPixel));
  const int right = int(std::lround((widened + 100) / unitsPerPixel));
  const int top = int(std::lround(100 / unitsPerPixel));
  ASSERT_EQ(left, 16);  // the arithmetic above, for the reader
  ASSERT_EQ(right, 64);
  ASSERT_EQ(top, 48);
  EXPECT_TRUE(Covered(picture, left + 1, right - 1, 0, top - 1, kBluePixel));
  EXPECT_TRUE(Covered(picture, 0, left - 1, 0, kSurfaceHeight / 2, kWhite));
  EXPECT_TRUE(Covered(picture, right + 1, right + 10, 0, top - 1, kWhite));
  EXPECT_TRUE(Covered(picture, left + 1, right - 1, top + 1, top + 10, kWhite));
}

// A 10 x 6 Float32 GeoTIFF, flat at height 0, pixels 5 units wide, top-left corner at
// (100, 300); its north-west pixel holds no data.
std::string WriteGeoTiff(const test_support::ScratchDir& dir) {
  const std::string path = (dir.path() / "terrain.tif").string();
  GDALAllRegister();
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  GDALDatasetH dataset = GDALCreate(driver, path.c_str(), 10, 6, 1, GDT_Float32, nullptr);
  EXPECT_TRUE(dataset);
  double geoTransform[6] = {100, 5, 0, 300, 0, -5};
  GDALSetGeoTransform(dataset, geoTransform);
  GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
  GDALSetRasterNoDataValue(band, -9999);
  std::vector<float> heights(60, 0.0f);
  heights[0] = -9999;
  EXPECT_EQ(GDALRasterIO(band, GF_Write, 0, 0, 10, 6, heights.data(), 10, 6, GDT_Float32, 0, 0),
            CE_None);
  GDALClose(dataset);
  return path;
}

// The posts are the pixel centres: x 102.5 .. 147.5, y 272.5 .. 297.5. Over the scene
// 0..200 x 200..400 on 64 x 64 pixels (3.125 units each) they cover the columns 32.8 ..
// 47.2 and the rows 23.2 .. 31.2; the cell beside the missing post stays open.
TEST_F(OrthoView, GeoTiffTerrainLandsWhereItsGeotransformSays) {
  test_support::ScratchDir dir("render-geotiff");
  ASSERT_TRUE(dir.ok());
  const std::string path = WriteGeoTiff(dir);
  AddBox(u"ground", {0, 200, -2, 200, 400, -1}, kBlue);
  vistaro::TerrainOptions options;
  options.ramp = {{0.0, {0, 200, 0}}};
  ComPtr<IHostLayer> terrain;
  ASSERT_EQ(vistaro::AddTerrainLayer(build.scene(), nullptr, u"terrain", path.c_str(), options,
                                     terrain.put()),
            S_OK);
  LookDown({0, 200, -2, 200, 400, 0}, 64, 64);
  const Picture picture = Draw(64, 64);

  const Rgb8 green{0, 200, 0};
  EXPECT_TRUE(Covered(picture, 34, 46, 24, 30, green));
  EXPECT_TRUE(Covered(picture, 30, 32, 20, 34, kBluePixel));
  EXPECT_TRUE(Covered(picture, 48, 50, 20, 34, kBluePixel));
  EXPECT_TRUE(Covered(picture, 32, 48, 20, 22, kBluePixel));
  EXPECT_TRUE(Covered(picture, 32, 48, 32, 34, kBluePixel));
  // The cell 102.5 .. 107.5 x 292.5 .. 297.5 touches the missing post.
  EXPECT_EQ(picture.At(33, 30), kBluePixel);
  EXPECT_EQ(picture.At(36, 30), green);
}

// A drape, an RGB GeoTIFF of 64 x 64 pixels (red west of x = 50, blue east of it), over a
// flat terrain 0 .. 100 x 0 .. 100: seen from above, the terrain takes its colours, at the
// image's detail whatever the level the terrain's tiles are drawn at.
TEST_F(OrthoView, DrapedImageColoursTheTerrain) {
  test_support::ScratchDir dir("render-drape");
  ASSERT_TRUE(dir.ok());
  const std::string path = (dir.path() / "drape.tif").string();
  GDALAllRegister();
  GDALDatasetH image =
      GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 64, 64, 3, GDT_Byte, nullptr);
  ASSERT_TRUE(image);
  double geoTransform[6] = {0, 100.0 / 64, 0, 100, 0, -100.0 / 64};
  GDALSetGeoTransform(image, geoTransform);
  std::vector<unsigned char> band(64 * 64);
  for (int b = 0; b < 3; ++b) {
    for (int i = 0; i < 64 * 64; ++i) {
      const bool west = i % 64 < 32;
      band[std::size_t(i)] = (b == 0 && west) || (b == 2 && !west) ? 255 : 0;
    }
    ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(image, b + 1), GF_Write, 0, 0, 64, 64, band.data(),
                           64, 64, GDT_Byte, 0, 0),
              CE_None);
  }
  GDALClose(image);

  std::vector<float> heights(21 * 21, 0.0f);
  const double grid[6] = {-2.5, 5, 0, 102.5, 0, -5};  // posts 0 .. 100 every 5
  vistaro::TerrainOptions options;
  options.drape = path.c_str();
  ASSERT_EQ(vistaro::AddHeightGridLayer(build.scene(), nullptr, u"draped", 21, 21, heights.data(),
                                        grid, options, nullptr),
            S_OK);
  LookDown({0, 0, 0, 100, 100, 0}, 64, 64);
  const Picture picture = Draw(64, 64);
  EXPECT_TRUE(Covered(picture, 1, 31, 1, 63, {255, 0, 0}));
  EXPECT_TRUE(Covered(picture, 33, 63, 1, 63, kBluePixel));
}

}  // namespace
}  // namespace render_test
