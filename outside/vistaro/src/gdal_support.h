// GDAL as the loaders use it: registered once, quiet (errors come back as results, none is
// printed, no side files are written), datasets, geometries, features, references and
// transformations held by RAII handles, rasters warped into the scene's reference.
#pragma once

#include "platform/types.h"

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <memory>
#include <string>

namespace vistaro {

void EnsureGdal();

// GDAL's error messages are swallowed while the object lives.
class QuietGdal {
 public:
  QuietGdal();
  ~QuietGdal();
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

// A configuration option of GDAL set for the calling thread while the object lives; the
// thread's previous setting comes back afterwards.
class ScopedGdalOption {
 public:
  ScopedGdalOption(const char* name, const char* value);
  ~ScopedGdalOption();
  ScopedGdalOption(const ScopedGdalOption&) = delete;
  ScopedGdalOption& operator=(const ScopedGdalOption&) = delete;

 private:
  std::string name_;
  std::string previous_;
  bool hadPrevious_ = false;
};

// Frees a GDAL or OGR handle (an opaque pointer) with the library's own function.
template <auto Free>
struct HandleFree {
  void operator()(void* handle) const { Free(handle); }
};
using Dataset = std::unique_ptr<void, HandleFree<GDALClose>>;
using Geometry = std::unique_ptr<void, HandleFree<OGR_G_DestroyGeometry>>;
using Feature = std::unique_ptr<void, HandleFree<OGR_F_Destroy>>;
using Reference = std::unique_ptr<void, HandleFree<OSRRelease>>;
using Transformation = std::unique_ptr<void, HandleFree<OCTDestroyCoordinateTransformation>>;

// Opens path for rasters (GDAL_OF_RASTER) or vectors (GDAL_OF_VECTOR). On failure the
// dataset is empty and *result is VISTARO_E_FILE_NOT_FOUND, VISTARO_E_WRONG_KIND (the
// file opens as the other kind) or VISTARO_E_UNREADABLE.
Dataset OpenData(const char* path, unsigned kind, HRESULT* result);

// A reference read from a definition (EPSG code, WKT, PROJ string) or WKT, with x east
// and y north whatever the authority's axis order; empty when it cannot be read.
Reference ReadReference(const char* definition);
std::string ToWkt(void* reference);

// A virtual dataset of source warped into the scene's reference (bilinear, of the given
// GDAL type name; "Float32" gets NaN where the source has no data). Empty, with S_OK, when
// no warp is needed (no scene reference, none of its own, or the same); empty with
// VISTARO_E_PROJECTION when the warp cannot be set up. The source must outlive it.
Dataset WarpToScene(void* source, const std::string& sceneWkt, const char* type, HRESULT* result);

// A raster with at least one band as the scene sees it: the file opened (OpenData), warped
// into the scene's reference when it needs it (WarpToScene, pixels of the given type).
class SceneRaster {
 public:
  // S_OK, or OpenData's or WarpToScene's failure, or VISTARO_E_WRONG_KIND for no band.
  HRESULT Open(const char* path, const std::string& sceneWkt, const char* type);
  // The file's own dataset.
  void* Source() const { return source_.get(); }
  // What to read: the warped dataset, or the source where no warp was needed.
  void* Data() const { return warped_ ? warped_.get() : source_.get(); }

 private:
  Dataset source_;
  Dataset warped_;  // reads from source_, so it goes first
};

// The transformation from a vector layer's reference to the scene's (WKT); empty, with
// S_OK, when none is needed (no scene reference, none of the layer's own, or the same).
// VISTARO_E_PROJECTION when it cannot be set up.
HRESULT LayerTransformation(OGRLayerH layer, const std::string& sceneWkt, Transformation* out);

// A GPX file repeats its tracks' and routes' vertices as point layers; readers skip those.
bool SkippedGpxLayer(GDALDatasetH dataset, OGRLayerH layer);

}  // namespace vistaro
