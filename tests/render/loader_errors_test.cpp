// Bad input files: every loader answers with its error code, adds no layer and does not
// crash. The files are written by the test: missing, corrupt, of the wrong kind, and
// inconsistent inside.
#include "render_support.h"

#include "support/scratch_dir.h"

#include <fstream>

namespace render_test {
namespace {

// Drape shares AddTerrainLayer with Terrain; the bad file is then the image laid over a good grid.
enum class Loader { Terrain, Drape, Vector, Mesh };

struct BadFile {
  // Becomes the test name's suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* label;
  Loader loader;
  const char* name;      // file written in the scratch directory; null: none is written
  // Streamed as a C string, so the file ends before the first NUL byte.
  const char* contents;  // what it holds
  HRESULT expected;
};
// GoogleTest finds this by argument-dependent lookup and shows the label in place of the struct's
// fields.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.label; }

// A well-formed file with one point, given to the loaders that need a raster.
constexpr const char* kGeoJson =
    R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
    R"("geometry":{"type":"Point","coordinates":[1,2]}}]})";
// A well-formed grid of 3 x 2 values. It serves as the good terrain beneath a bad drape and as the
// wrong kind of file for the vector loader.
constexpr const char* kAsciiGrid =
    "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n4 5 6\n";

class BadInput : public RenderScene, public ::testing::WithParamInterface<BadFile> {
 protected:
  HRESULT Load(const BadFile& c, const std::string& path) const {
    ComPtr<IHostLayer> layer;
    // Stays only if no case matches; no row of the table expects it, so a Loader value without a
    // case fails the test.
    HRESULT hr = E_UNEXPECTED;
    switch (c.loader) {
      case Loader::Terrain:
        hr = vistaro::AddTerrainLayer(build.scene(), nullptr, u"t", path.c_str(), {}, layer.put());
        break;
      case Loader::Drape: {
        const std::string grid = (dir.path() / "grid.asc").string();
        // The temporary stream closes at the end of this statement, so the grid is complete on
        // disk before the loader opens it. A Drape row must not name its own file grid.asc, or
        // this would overwrite it.
        std::ofstream(grid) << kAsciiGrid;
        vistaro::TerrainOptions options;
        options.drape = path.c_str();
        hr = vistaro::AddTerrainLayer(build.scene(), nullptr, u"t", grid.c_str(), options,
                                      layer.put());
        break;
      }
      case Loader::Vector:
        hr = vistaro::AddVectorLayer(build.scene(), nullptr, u"v", path.c_str(), {}, layer.put());
        break;
      case Loader::Mesh:
        hr = vistaro::AddMeshLayer(build.scene(), nullptr, u"m", path.c_str(), {}, layer.put());
        break;
    }
    // A failed load must leave the out pointer empty. EXPECT rather than ASSERT, because the
    // function still has to return the code.
    EXPECT_FALSE(layer);
    return hr;
  }
  // Walks the enumerator until Next answers something other than S_OK. An empty scene must still
  // hand out an enumerator, or the check on GetLayers fails.
  int LayerCount() const {
    ComPtr<IHostLayerEnum> layers;
    EXPECT_EQ(build.scene()->GetLayers(nullptr, VARIANT_TRUE, layers.put()), S_OK);
    int count = 0;
    for (ComPtr<IHostLayer> l; layers->Next(l.put()) == S_OK;) ++count;
    return count;
  }

  // GoogleTest builds a new fixture for each row, so each has its own ScratchDir object and scene.
  test_support::ScratchDir dir{"render-bad-files"};
};

TEST_P(BadInput, GivesItsErrorAndAddsNoLayer) {
  ASSERT_TRUE(dir.ok());
  const BadFile& c = GetParam();
  // A row without a name gets a path that nothing writes, which is how the missing-file cases
  // arise.
  const std::string path = (dir.path() / (c.name ? c.name : "missing.file")).string();
  // Binary mode keeps the bytes as given, with no line-end translation; the temporary closes
  // before Load runs.
  if (c.name) std::ofstream(path, std::ios::binary) << c.contents;
  EXPECT_EQ(Load(c, path), c.expected);
  // Zero is right because SetUp adds no layers and a Drape row's good grid must not stay behind
  // without its image.
  EXPECT_EQ(LayerCount(), 0);
}

// Missing files, unreadable contents and readable files of no use to the loader have separate
// codes. A single row of posts encloses no cell, and a grid whose four values all equal
// NODATA_value has no surface: both are the wrong kind. The huge grid claims 100000 * 100000 =
// 10^10 values but holds three, so its size has to be refused before the missing values are
// noticed. In the meshes, face index 9 exceeds three vertices and normal index 7 exceeds one
// normal.
INSTANTIATE_TEST_SUITE_P(
    Loaders, BadInput,
    ::testing::Values(
        BadFile{"terrain_missing", Loader::Terrain, nullptr, "", VISTARO_E_FILE_NOT_FOUND},
        BadFile{"terrain_corrupt", Loader::Terrain, "broken.tif", "II*\0garbage, not a TIFF",
                VISTARO_E_UNREADABLE},
        BadFile{"terrain_given_vectors", Loader::Terrain, "points.geojson", kGeoJson,
                VISTARO_E_WRONG_KIND},
        BadFile{"terrain_one_row", Loader::Terrain, "row.asc",
                "ncols 3\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n",
                VISTARO_E_WRONG_KIND},
        BadFile{"terrain_all_no_data", Loader::Terrain, "empty.asc",
                "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -1\n"
                "-1 -1\n-1 -1\n",
                VISTARO_E_WRONG_KIND},
        BadFile{"terrain_too_large", Loader::Terrain, "huge.asc",
                "ncols 100000\nnrows 100000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n",
                VISTARO_E_TOO_LARGE},
        BadFile{"drape_missing", Loader::Drape, nullptr, "", VISTARO_E_FILE_NOT_FOUND},
        BadFile{"drape_given_vectors", Loader::Drape, "points.geojson", kGeoJson,
                VISTARO_E_WRONG_KIND},
        BadFile{"vector_missing", Loader::Vector, nullptr, "", VISTARO_E_FILE_NOT_FOUND},
        BadFile{"vector_corrupt", Loader::Vector, "broken.geojson", "{\"type\": \"Feature",
                VISTARO_E_UNREADABLE},
        BadFile{"vector_given_raster", Loader::Vector, "grid.asc", kAsciiGrid,
                VISTARO_E_WRONG_KIND},
        BadFile{"vector_without_features", Loader::Vector, "none.geojson",
                R"({"type":"FeatureCollection","features":[]})", VISTARO_E_WRONG_KIND},
        BadFile{"mesh_missing", Loader::Mesh, nullptr, "", VISTARO_E_FILE_NOT_FOUND},
        BadFile{"mesh_without_faces", Loader::Mesh, "empty.obj", "# nothing\nv 0 0 0\n",
                VISTARO_E_WRONG_KIND},
        BadFile{"mesh_index_out_of_range", Loader::Mesh, "bad.obj",
                "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", VISTARO_E_UNREADABLE},
        BadFile{"mesh_normal_out_of_range", Loader::Mesh, "badnormal.obj",
                "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//7\n", VISTARO_E_UNREADABLE},
        BadFile{"mesh_given_binary", Loader::Mesh, "image.obj", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
                VISTARO_E_WRONG_KIND}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace render_test
