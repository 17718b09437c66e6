// Height grids for terrain layers: read from a raster (warped into the scene's reference
// when the raster's own differs), copied from memory or generated, and coloured by a
// height ramp or a draped image.
#pragma once

#include "vistaro/content.h"

#include "vantacore/terrain_surface.h"

#include <string>

namespace vistaro {

// Posts a terrain may have; larger grids are refused.
inline constexpr long long kMaxTerrainPosts = 1LL << 26;

// sceneWkt empty: the raster's own coordinates.
HRESULT ReadHeightGrid(const char* path, const std::string& sceneWkt, vantacore::HeightGrid* grid);
HRESULT CopyHeightGrid(int columns, int rows, const float* heights, const double geoTransform[6],
                       vantacore::HeightGrid* grid);
HRESULT GenerateHeightGrid(const ProceduralTerrain& terrain, vantacore::HeightGrid* grid);

// Fills grid->colors: the ramp, then the drape where it covers the posts.
HRESULT ColorHeightGrid(const TerrainOptions& options, const std::string& sceneWkt,
                        vantacore::HeightGrid* grid);

}  // namespace vistaro
