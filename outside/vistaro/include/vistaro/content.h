// Layers with real data: terrains from height grids (any raster GDAL opens, or a seeded
// procedural grid), vector data through GDAL/OGR (lines, points, extruded polygons),
// meshes from Wavefront OBJ files and built-in boxes. Coordinates are planar map units:
// x east, y north, z up. A scene may be given a spatial reference; a file whose own
// reference differs is transformed into the scene's on load (PROJ, through GDAL's OSR).
// Without a scene reference, and for files without one of their own, the file's
// coordinates are taken as they are.
//
// Each Add... function makes a layer holding the data, gives it the data's extent, adds it
// under parent (a group layer of the scene; null: the top level) and hands it out (layer
// may be null). Loaders check every count and size they read; on failure no layer is
// added and the result says why:
#pragma once

#include "vistaro/model.h"

#include "stratix/host/wkspointz.h"

#include <cstdint>
#include <vector>

// The file does not exist.
inline constexpr HRESULT VISTARO_E_FILE_NOT_FOUND = STG_E_FILENOTFOUND;
// The file is in no format the loader reads, or its content is corrupt.
inline constexpr HRESULT VISTARO_E_UNREADABLE = hresult(0x80040301);
// The file opens but holds no data of the layer's kind (no raster band for a terrain, no
// vector feature for a vector layer, no face for a mesh).
inline constexpr HRESULT VISTARO_E_WRONG_KIND = hresult(0x80040302);
// Counts or sizes beyond the loader's limits.
inline constexpr HRESULT VISTARO_E_TOO_LARGE = hresult(0x80040303);
// The data's spatial reference cannot be transformed into the scene's.
inline constexpr HRESULT VISTARO_E_PROJECTION = hresult(0x80040304);

namespace vistaro {

struct Rgb {
  std::uint8_t red, green, blue;
};

// Heights at or above `height` take `color`, blended linearly towards the next stop.
struct ColorStop {
  double height;
  Rgb color;
};

struct TerrainOptions {
  // Stops sorted by height; empty: green lowlands through brown to white tops, spread
  // over the grid's own height range.
  std::vector<ColorStop> ramp;
  // A raster (RGB, grey or palette; any GDAL opens) draped over the terrain in place of
  // the ramp; posts outside it keep the ramp's colour. Null: none.
  const char* drape = nullptr;
};

// A seeded grid of fractal value noise: the same seed gives the same terrain anywhere.
// Heights are the sum over `octaves` of noise at doubling frequency and halving
// amplitude, scaled to 0 .. height.
struct ProceduralTerrain {
  int columns = 257;
  int rows = 257;
  double cellSize = 10;         // map units between posts
  double originX = 0;           // south-west post
  double originY = 0;
  double height = 400;
  std::uint32_t seed = 1;
  int octaves = 6;
};

struct VectorOptions {
  Rgb color{220, 60, 40};
  // Numeric attribute with the height of extruded polygons; polygons without it (or
  // with 0) lie flat at their own z.
  const char* heightField = "height";
  float lineWidth = 2.0f;
  float pointSize = 6.0f;
};

struct MeshOptions {
  WKSPointZ origin{};  // where the file's (0, 0, 0) lies in the scene
  double scale = 1.0;  // file units to map units
  Rgb color{200, 200, 200};  // faces without a material colour
};

// definition: anything OSR reads ("EPSG:32633", WKT, a PROJ string). E_INVALIDARG for
// null or a definition OSR does not read.
VISTARO_API HRESULT SetSceneSpatialReference(IHostScene* scene, const char* definition);

// A terrain from the first band of a raster: one post per pixel, at the pixel's centre
// as its geotransform places it; no-data pixels are left out.
VISTARO_API HRESULT AddTerrainLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                                    const char* path, const TerrainOptions& options,
                                    IHostLayer** layer);
// The same from heights in memory (columns x rows, north row first as a raster has them;
// NaN: no data) with a raster's geotransform.
VISTARO_API HRESULT AddHeightGridLayer(IHostScene* scene, IHostLayer* parent,
                                       const OLECHAR* name, int columns, int rows,
                                       const float* heights, const double geoTransform[6],
                                       const TerrainOptions& options, IHostLayer** layer);
VISTARO_API HRESULT AddProceduralTerrainLayer(IHostScene* scene, IHostLayer* parent,
                                              const OLECHAR* name,
                                              const ProceduralTerrain& terrain,
                                              const TerrainOptions& options, IHostLayer** layer);
// Every feature of every layer of the file: points, lines, and polygons (extruded by the
// height attribute, else flat).
VISTARO_API HRESULT AddVectorLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                                   const char* path, const VectorOptions& options,
                                   IHostLayer** layer);
// The faces of a Wavefront OBJ file, with the diffuse colours of its materials.
VISTARO_API HRESULT AddMeshLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                                 const char* path, const MeshOptions& options, IHostLayer** layer);
// The first line of a vector file as a path (a GPX file's first track or route, or the first
// line feature of any file OGR reads; a multi-line gives its first part), transformed into
// the scene's reference like a vector layer, as a new PolylineGeometry answering
// IGeoPointCollection; z from the file, 0 where it has none. Nothing is added to the scene.
// VISTARO_E_WRONG_KIND when the file holds no line of two or more vertices; E_INVALIDARG for
// a scene that is not the host's; E_POINTER for a null out-argument.
VISTARO_API HRESULT ReadVectorPath(IHostScene* scene, const char* path,
                                   IGeoPointCollection** points);
// The ground height at (x, y) of a terrain layer (layer units, before the transforms above
// it): the grid's posts blended bilinearly. S_FALSE and NaN where the point lies outside
// the grid or next to a post without data; E_INVALIDARG for a layer that holds no terrain;
// E_POINTER for a null out-argument.
VISTARO_API HRESULT TerrainHeightAt(IHostLayer* layer, double x, double y, double* z);
// A solid box with the given bounds and colour.
VISTARO_API HRESULT AddBoxLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                                const BoundingBox& box, Rgb color, IHostLayer** layer);

}  // namespace vistaro
