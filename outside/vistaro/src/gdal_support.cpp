/*
 * Wraps GDAL for the loaders, turning its failures into result codes or empty handles. OpenData
 * and ReadReference register the drivers on first use and silence error output while they run. A
 * raster goes through SceneRaster::Open, which opens the file and then has WarpToScene lay a
 * virtual dataset over it if the references differ; a vector layer gets a coordinate
 * transformation from LayerTransformation instead. References are put into the same x-east,
 * y-north axis order before they are compared or used for a transformation.
 */
#include "gdal_support.h"

#include "vistaro/content.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_utils.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace vistaro {

void EnsureGdal() {
  static std::once_flag once;
  // A thread that arrives while another is registering waits here until that is done, so callers
  // always find the drivers in place.
  std::call_once(once, [] {
    // Reading must not leave .aux.xml files beside the inputs.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    GDALAllRegister();
  });
}

// GDAL keeps its error handlers as a stack per thread, so the object must be destroyed on the
// thread that made it, and nested ones in reverse order.
QuietGdal::QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
QuietGdal::~QuietGdal() {
  CPLPopErrorHandler();
  // Clears the last error as well, so that later code does not take a swallowed one for its own.
  CPLErrorReset();
}

ScopedGdalOption::ScopedGdalOption(const char* name, const char* value) : name_(name) {
  // The old value is copied because setting the option may free it; hadPrevious_ tells an unset
  // option from one set to an empty string.
  if (const char* previous = CPLGetThreadLocalConfigOption(name, nullptr)) {
    previous_ = previous;
    hadPrevious_ = true;
  }
  CPLSetThreadLocalConfigOption(name, value);
}

ScopedGdalOption::~ScopedGdalOption() {
  // A null value removes the thread's setting, after which the process-wide one applies again.
  CPLSetThreadLocalConfigOption(name_.c_str(), hadPrevious_ ? previous_.c_str() : nullptr);
}

Dataset OpenData(const char* path, unsigned kind, HRESULT* result) {
  EnsureGdal();
  QuietGdal quiet;
  *result = S_OK;
  if (!path || !*path) {
    *result = VISTARO_E_FILE_NOT_FOUND;
    return {};
  }
  // GDAL's virtual file systems (/vsizip/ and the like) are not checked here.
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined counts as not
  // found.
  if (!std::string_view(path).starts_with("/vsi") && !std::filesystem::exists(path, error)) {
    *result = VISTARO_E_FILE_NOT_FOUND;
    return {};
  }
  Dataset dataset(GDALOpenEx(path, kind | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (dataset) return dataset;
  // The second open only finds out why the first failed: a shapefile asked for as a raster opens
  // as vectors and so gives VISTARO_E_WRONG_KIND.
  const unsigned other = kind == GDAL_OF_RASTER ? GDAL_OF_VECTOR : GDAL_OF_RASTER;
  Dataset asOther(GDALOpenEx(path, other | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  *result = asOther ? VISTARO_E_WRONG_KIND : VISTARO_E_UNREADABLE;
  return {};
}

Reference ReadReference(const char* definition) {
  EnsureGdal();
  QuietGdal quiet;
  if (!definition || !*definition) return {};
  Reference reference(OSRNewSpatialReference(nullptr));
  if (!reference || OSRSetFromUserInput(reference.get(), definition) != OGRERR_NONE) return {};
  // Without this, GDAL 3 and later follow the authority's order, and EPSG:4326 would put latitude
  // in x.
  OSRSetAxisMappingStrategy(reference.get(), OAMS_TRADITIONAL_GIS_ORDER);
  return reference;
}

std::string ToWkt(void* reference) {
  char* text = nullptr;
  if (!reference || OSRExportToWkt(reference, &text) != OGRERR_NONE || !text) {
    // GDAL allocates the text, so it goes back through CPLFree, on failure too; freeing null does
    // nothing.
    CPLFree(text);
    return {};
  }
  std::string wkt = text;
  CPLFree(text);
  return wkt;
}

Dataset WarpToScene(void* source, const std::string& sceneWkt, const char* type,
                      HRESULT* result) {
  *result = S_OK;
  const char* ownWkt = GDALGetProjectionRef(source);
  // A raster without a reference of its own is taken to be in the scene's coordinates already, so
  // an empty result with S_OK is no failure.
  if (sceneWkt.empty() || !ownWkt || !*ownWkt) return {};
  Reference own = ReadReference(ownWkt), scene = ReadReference(sceneWkt.c_str());
  if (!own || !scene) {
    *result = VISTARO_E_PROJECTION;
    return {};
  }
  if (OSRIsSame(own.get(), scene.get())) return {};
  std::string target = sceneWkt;
  // The arguments of gdalwarp, ended by null. Index 8 is "-dstnodata", so ending the list there,
  // as done for Byte, drops both that switch and its value.
  char* arguments[] = {const_cast<char*>("-of"), const_cast<char*>("VRT"),
                       const_cast<char*>("-t_srs"), target.data(),
                       const_cast<char*>("-r"), const_cast<char*>("bilinear"),
                       const_cast<char*>("-ot"), const_cast<char*>(type),
                       const_cast<char*>("-dstnodata"), const_cast<char*>("nan"), nullptr};
  // Byte imagery keeps its type and gets no NaN.
  if (std::string_view(type) == "Byte") arguments[8] = nullptr;
  GDALWarpAppOptions* options = GDALWarpAppOptionsNew(arguments, nullptr);
  if (!options) {
    *result = VISTARO_E_PROJECTION;
    return {};
  }
  GDALDatasetH sources[] = {source};
  int failed = 0;
  // The VRT format keeps the result as a description in memory that reads from source on demand,
  // so no output name is needed.
  Dataset warped(GDALWarp("", nullptr, 1, sources, options, &failed));
  GDALWarpAppOptionsFree(options);
  if (!warped || failed) *result = VISTARO_E_PROJECTION;
  return warped;
}

HRESULT SceneRaster::Open(const char* path, const std::string& sceneWkt, const char* type) {
  HRESULT result = S_OK;
  source_ = OpenData(path, GDAL_OF_RASTER, &result);
  if (!source_) return result;
  QuietGdal quiet;
  if (GDALGetRasterCount(source_.get()) < 1) return VISTARO_E_WRONG_KIND;
  // Where no warp is needed this stays empty with S_OK, and Data() falls back to the source.
  warped_ = WarpToScene(source_.get(), sceneWkt, type, &result);
  return result;
}


HRESULT LayerTransformation(OGRLayerH layer, const std::string& sceneWkt, Transformation* out) {
  OGRSpatialReferenceH own = OGR_L_GetSpatialRef(layer);
  if (sceneWkt.empty() || !own) return S_OK;
  // The layer owns its reference, so a clone is taken before the axis order is changed.
  Reference source(OSRClone(own)), target = ReadReference(sceneWkt.c_str());
  if (!source || !target) return VISTARO_E_PROJECTION;
  OSRSetAxisMappingStrategy(source.get(), OAMS_TRADITIONAL_GIS_ORDER);
  if (OSRIsSame(source.get(), target.get())) return S_OK;
  out->reset(OCTNewCoordinateTransformation(source.get(), target.get()));
  return *out ? S_OK : VISTARO_E_PROJECTION;
}

bool SkippedGpxLayer(GDALDatasetH dataset, OGRLayerH layer) {
  GDALDriverH driver = GDALGetDatasetDriver(dataset);
  // Layer names are compared for the GPX driver only; a layer called track_points in another
  // format is kept.
  if (!driver || std::strcmp(GDALGetDriverShortName(driver), "GPX") != 0) return false;
  const char* name = OGR_L_GetName(layer);
  return name && (std::strcmp(name, "track_points") == 0 || std::strcmp(name, "route_points") == 0);
}

}  // namespace vistaro
