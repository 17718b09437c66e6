// Vector and mesh layers: extruded polygons stand as high as their height attribute, data
// in another reference lands in the scene's (PROJ through GDAL), OBJ faces take their
// materials' colours.
#include "render_support.h"

#include "support/scratch_dir.h"

#include <gdal.h>
#include <ogr_api.h>

#include <fstream>

namespace render_test {
namespace {

// GoogleTest builds a new fixture for each test, so the files one test writes through dir do not
// carry over to the next through this object.
class DataLayers : public RenderScene {
 protected:
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned and a reader can open it at once. Files written by one test share a
  // directory, which lets one name another without a path.
  std::string Write(const char* name, const std::string& text) const {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path) << text;
    return path;
  }
  // Uses EXPECT rather than ASSERT because a function that returns a value cannot leave through
  // ASSERT; a failed GetExtent marks the test as failed and the code goes on.
  static BoundingBox ExtentOf(IHostLayer* layer) {
    ComPtr<IGeoEnvelope> extent;
    EXPECT_EQ(com_query<IHostLayerExtent>(layer)->GetExtent(extent.put()), S_OK);
    return test_support::BoxOf(extent.get());
  }

  test_support::ScratchDir dir{"render-data"};
};

// A 20 x 20 square with height 30, then a line and a point without heights. The last two lie
// outside the square, so each must be read for the extent to come out right.
constexpr const char* kBuilding = R"({"type": "FeatureCollection", "features": [
  {"type": "Feature", "properties": {"height": 30},
   "geometry": {"type": "Polygon",
                "coordinates": [[[-10, -10], [10, -10], [10, 10], [-10, 10], [-10, -10]]]}},
  {"type": "Feature", "properties": {},
   "geometry": {"type": "LineString", "coordinates": [[-50, 40], [50, 40]]}},
  {"type": "Feature", "properties": {},
   "geometry": {"type": "Point", "coordinates": [0, -40]}}]})";

TEST_F(DataLayers, PolygonStandsAsHighAsItsHeightAttribute) {
  vistaro::VectorOptions options;
  options.color = {0, 0, 255};
  ComPtr<IHostLayer> layer;
  ASSERT_EQ(vistaro::AddVectorLayer(build.scene(), nullptr, u"buildings",
                                    Write("buildings.geojson", kBuilding).c_str(), options,
                                    layer.put()),
            S_OK);
  // Each shape supplies a part: x -50 to 50 and y 40 come from the line, y -40 from the point, and
  // z 30 from the extruded square. Only the colour was set, so the default options find the height
  // attribute.
  EXPECT_EQ(ExtentOf(layer.get()), (BoundingBox{-50, -40, 0, 50, 40, 30}));

  // From the side at eye height 15 the wall covers the centre; above 30 is sky.
  Look({0, -200, 15}, {0, 0, 15});
  // The near wall is 190 units from the eye and its top 15 above the view axis, a slope of about
  // 0.08. Rows count from the bottom, so the sky sample at row 93 is near the top edge.
  const Picture picture = Draw();
  EXPECT_EQ(picture.At(kSurfaceWidth / 2, kSurfaceHeight / 2), (Rgb8{0, 0, 255}));
  EXPECT_EQ(picture.At(kSurfaceWidth / 2, kSurfaceHeight - 3), kWhite);
}

// GeoJSON coordinates are longitude and latitude; in UTM zone 33 north the point
// (15 E, 0 N) lies at (500000, 0), and 0.01 degree is about 1112.8 m east and 1105.3 m
// north at the equator (scale 0.9996).
TEST_F(DataLayers, VectorsAreTransformedIntoTheScenesReference) {
  // Set before the layer is added, so the layer meets a scene that already has a reference.
  // Without one the file's coordinates are kept as they are, which the format tests below rely on.
  ASSERT_EQ(vistaro::SetSceneSpatialReference(build.scene(), "EPSG:32633"), S_OK);
  const std::string points = R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [15, 0]}},
    {"type": "Feature", "properties": {},
     "geometry": {"type": "Point", "coordinates": [15.01, 0.01]}}]})";
  ComPtr<IHostLayer> layer;
  ASSERT_EQ(vistaro::AddVectorLayer(build.scene(), nullptr, u"points",
                                    Write("points.geojson", points).c_str(), {}, layer.put()),
            S_OK);
  const BoundingBox box = ExtentOf(layer.get());
  // The first point is the lower corner of the extent and the second the upper, so the minimum
  // checks the position and the differences check the scale on both axes. Reading 15 as the
  // latitude would miss these values by far.
  EXPECT_NEAR(box.xmin, 500000, 0.01);
  EXPECT_NEAR(box.ymin, 0, 0.01);
  EXPECT_NEAR(box.xmax - box.xmin, 1112.8, 2);
  EXPECT_NEAR(box.ymax - box.ymin, 1105.3, 2);
}

// ---- Paths read from vector files ------------------------------------------------------

// The first track's first segment with its elevations; the point layers that repeat the
// vertices and the later segments are not read.
TEST_F(DataLayers, PathIsTheFirstLineOfAGpxTrack) {
  // GPX gives lat before lon, but the points are expected as X = lon and Y = lat: lat 20, lon 10
  // becomes (10, 20). The waypoint at (1, 1) and the second segment are decoys that would raise
  // the count above 3.
  const std::string gpx = Write("walk.gpx", R"(<?xml version="1.0"?>
    <gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
      <wpt lat="1" lon="1"/>
      <trk><trkseg><trkpt lat="20" lon="10"><ele>100</ele></trkpt>
                   <trkpt lat="21" lon="11"><ele>150</ele></trkpt>
                   <trkpt lat="22" lon="11"><ele>125.5</ele></trkpt></trkseg>
           <trkseg><trkpt lat="50" lon="50"/><trkpt lat="51" lon="51"/></trkseg></trk>
    </gpx>)");
  ComPtr<IGeoPointCollection> path;
  ASSERT_EQ(vistaro::ReadVectorPath(build.scene(), gpx.c_str(), path.put()), S_OK);
  const std::vector<WKSPointZ> points = test_support::Vertices(path.get());
  // ASSERT stops the test here on a wrong count, since the lines below index the vector.
  ASSERT_EQ(points.size(), 3u);
  test_support::ExpectNear({10, 20, 100}, points[0], 1e-9);
  test_support::ExpectNear({11, 21, 150}, points[1], 1e-9);
  test_support::ExpectNear({11, 22, 125.5}, points[2], 1e-9);
}

// The input is a bare Feature rather than a collection, and its positions have two numbers, so the
// path's Z has to come out as 0 instead of being left undefined.
TEST_F(DataLayers, PathIsTransformedIntoTheScenesReferenceWithoutHeights) {
  ASSERT_EQ(vistaro::SetSceneSpatialReference(build.scene(), "EPSG:32633"), S_OK);
  const std::string line = Write("line.geojson", R"({"type": "Feature", "properties": {},
      "geometry": {"type": "LineString", "coordinates": [[15, 0], [15.01, 0.01]]}})");
  ComPtr<IGeoPointCollection> path;
  ASSERT_EQ(vistaro::ReadVectorPath(build.scene(), line.c_str(), path.put()), S_OK);
  const std::vector<WKSPointZ> points = test_support::Vertices(path.get());
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].X, 500000, 0.01);
  EXPECT_NEAR(points[0].Y, 0, 0.01);
  EXPECT_NEAR(points[1].X - points[0].X, 1112.8, 2);
  EXPECT_NEAR(points[1].Y - points[0].Y, 1105.3, 2);
  EXPECT_EQ(points[0].Z, 0);
}

// Covers what is refused: a file without a line, a line too short to follow, a missing file, and
// null arguments.
TEST_F(DataLayers, PathNeedsALineInAReadableFile) {
  ComPtr<IGeoPointCollection> path;
  const std::string points = Write("points.geojson", R"({"type": "Feature", "properties": {},
      "geometry": {"type": "Point", "coordinates": [1, 2]}})");
  EXPECT_EQ(vistaro::ReadVectorPath(build.scene(), points.c_str(), path.put()),
            VISTARO_E_WRONG_KIND);
  // One vertex gives no direction or length, so this line is reported with the same code as a file
  // that has no line.
  const std::string single = Write("single.geojson", R"({"type": "Feature", "properties": {},
      "geometry": {"type": "LineString", "coordinates": [[1, 2]]}})");
  EXPECT_EQ(vistaro::ReadVectorPath(build.scene(), single.c_str(), path.put()),
            VISTARO_E_WRONG_KIND);
  EXPECT_EQ(vistaro::ReadVectorPath(build.scene(), (dir.path() / "none.gpx").c_str(), path.put()),
            VISTARO_E_FILE_NOT_FOUND);
  // Checked after the three failures above, so none of them may leave a path behind.
  EXPECT_FALSE(path);
  // The points file would itself give VISTARO_E_WRONG_KIND, so the codes here and on the next line
  // show that bad arguments are reported ahead of the file's content.
  EXPECT_EQ(vistaro::ReadVectorPath(build.scene(), points.c_str(), nullptr), E_POINTER);
  EXPECT_EQ(vistaro::ReadVectorPath(nullptr, points.c_str(), path.put()), E_INVALIDARG);
}

// A raster in longitude and latitude is warped into the scene's reference: centred on
// (15 E, 0 N), its terrain is centred on (500000, 0).
TEST_F(DataLayers, RastersAreWarpedIntoTheScenesReference) {
  ASSERT_EQ(vistaro::SetSceneSpatialReference(build.scene(), "EPSG:32633"), S_OK);
  const std::string path = (dir.path() / "lonlat.tif").string();
  // Drivers must be registered before GDALGetDriverByName can find one; registering again in
  // another test does no harm.
  GDALAllRegister();
  GDALDatasetH dataset =
      GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 8, 8, 1, GDT_Float32, nullptr);
  ASSERT_TRUE(dataset);
  // The order is left edge, pixel width, rotation, top edge, rotation, pixel height, the last
  // negative because rows run south. Eight pixels of 0.005 span 14.98 to 15.02 and 0.02 to -0.02,
  // which centres the raster on (15, 0).
  double geoTransform[6] = {14.98, 0.005, 0, 0.02, 0, -0.005};
  GDALSetGeoTransform(dataset, geoTransform);
  GDALSetProjection(dataset, "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
                             "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\","
                             "0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]");
  std::vector<float> heights(64, 5.0f);
  ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Write, 0, 0, 8, 8, heights.data(), 8,
                         8, GDT_Float32, 0, 0),
            CE_None);
  // Closing flushes the raster to disk; it has to happen before AddTerrainLayer opens the same
  // path.
  GDALClose(dataset);

  ComPtr<IHostLayer> layer;
  ASSERT_EQ(vistaro::AddTerrainLayer(build.scene(), nullptr, u"terrain", path.c_str(), {},
                                     layer.put()),
            S_OK);
  const BoundingBox box = ExtentOf(layer.get());
  // A pixel is about 556 m wide here, so 300 m allows the warped grid to be off by roughly half a
  // post.
  EXPECT_NEAR((box.xmin + box.xmax) / 2, 500000, 300);
  EXPECT_NEAR((box.ymin + box.ymax) / 2, 0, 300);
  // Edge to edge the raster is about 4451 m wide, and between the outer pixel centres 7 x 556,
  // about 3895 m; the range 3400 to 4600 admits both.
  EXPECT_NEAR(box.xmax - box.xmin, 4000, 600);  // 0.04 degree less a post's margin
  // The samples are equal, so blending during the warp still gives 5, and a filled-in height at
  // the border would show up in zmin or zmax.
  EXPECT_FLOAT_EQ(box.zmin, 5);
  EXPECT_FLOAT_EQ(box.zmax, 5);
}

// The same line, (10, 20) to (30, 40), in each vector format: the layer's extent is the
// line's (no scene reference: coordinates as the file has them).
struct VectorFile {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* label;
  const char* name;
  const char* text;  // null: written through OGR
};
// GoogleTest finds this by argument-dependent lookup; without it a failure would print the
// struct's raw bytes.
void PrintTo(const VectorFile& f, std::ostream* os) { *os << f.label; }

// DataLayers already derives from ::testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class VectorFormats : public DataLayers, public ::testing::WithParamInterface<VectorFile> {
 protected:
  // A shapefile is binary and has companion files beside the .shp, so it is written by the library
  // instead of from a string.
  std::string WriteShapefile() const {
    const std::string path = (dir.path() / "line.shp").string();
    GDALAllRegister();
    // Zero size, zero bands and an unknown pixel type are how GDAL is asked for a dataset that
    // holds only vectors.
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("ESRI Shapefile"), path.c_str(), 0, 0, 0,
                                      GDT_Unknown, nullptr);
    EXPECT_TRUE(dataset);
    OGRLayerH layer = GDALDatasetCreateLayer(dataset, "line", nullptr, wkbLineString, nullptr);
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
    OGRGeometryH line = nullptr;
    char wkt[] = "LINESTRING (10 20, 30 40)";
    // The parser advances the pointer it is given past the text it has read, so it needs a pointer
    // variable of its own; the array cannot be moved.
    char* text = wkt;
    OGR_G_CreateFromWkt(&text, nullptr, &line);
    // The feature takes ownership of the line here, so destroying the feature below frees both and
    // the line must not be destroyed separately.
    OGR_F_SetGeometryDirectly(feature, line);
    EXPECT_EQ(OGR_L_CreateFeature(layer, feature), OGRERR_NONE);
    OGR_F_Destroy(feature);
    GDALClose(dataset);
    return path;
  }
};

// Exact comparison works because no reference is set and nothing is reprojected; a line without
// heights lies at z 0.
TEST_P(VectorFormats, LineKeepsItsCoordinates) {
  const VectorFile& file = GetParam();
  const std::string path = file.text ? Write(file.name, file.text) : WriteShapefile();
  ComPtr<IHostLayer> layer;
  ASSERT_EQ(vistaro::AddVectorLayer(build.scene(), nullptr, u"line", path.c_str(), {}, layer.put()),
            S_OK);
  EXPECT_EQ(ExtentOf(layer.get()), (BoundingBox{10, 20, 0, 30, 40, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Ogr, VectorFormats,
    ::testing::Values(
        VectorFile{"geojson", "line.geojson",
                   R"({"type": "Feature", "properties": {},
                       "geometry": {"type": "LineString", "coordinates": [[10, 20], [30, 40]]}})"},
        VectorFile{"gpx", "line.gpx",
                   R"(<?xml version="1.0"?><gpx version="1.1" creator="test"
                       xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
                       <trkpt lat="20" lon="10"/><trkpt lat="40" lon="30"/></trkseg></trk></gpx>)"},
        VectorFile{"kml", "line.kml",
                   R"(<?xml version="1.0"?><kml xmlns="http://www.opengis.net/kml/2.2"><Document>
                       <Placemark><LineString><coordinates>10,20 30,40</coordinates></LineString>
                       </Placemark></Document></kml>)"},
        VectorFile{"shapefile", "line.shp", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The material file must sit beside the OBJ, which names it without a directory. Scale applies
// before origin: corners at -1 and 1 become -5 and 5, then move to 95..105, 195..205 and 5..15.
TEST_F(DataLayers, ObjMeshTakesItsMaterialColourAndPlacement) {
  Write("cube.mtl", "newmtl leaf\nKd 0 1 0\n");
  const std::string obj = Write("cube.obj",
                                "mtllib cube.mtl\nusemtl leaf\n"
                                "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                                "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                                "f 1 2 3 4\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  vistaro::MeshOptions options;
  options.origin = {100, 200, 10};
  options.scale = 5;
  ComPtr<IHostLayer> layer;
  ASSERT_EQ(vistaro::AddMeshLayer(build.scene(), nullptr, u"cube", obj.c_str(), options,
                                  layer.put()),
            S_OK);
  EXPECT_EQ(ExtentOf(layer.get()), (BoundingBox{95, 195, 5, 105, 205, 15}));
  // The view ray drops 20 over 100 units, so it meets the near face, y = 195, at z = 30 - 0.2 x 95
  // = 11, inside the cube's 5 to 15. The centre pixel therefore shows the material's green.
  Look({100, 100, 30}, {100, 200, 10});
  EXPECT_EQ(Draw().At(kSurfaceWidth / 2, kSurfaceHeight / 2), (Rgb8{0, 255, 0}));
}

}  // namespace
}  // namespace render_test
