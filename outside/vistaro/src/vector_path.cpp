// A path from a vector file: the first line OGR finds, in the scene's reference.
#include "gdal_support.h"
#include "scene.h"
#include "vector_data.h"

#include "obcore/obcore.h"
#include "vistaro/content.h"

namespace vistaro {

namespace {

// The first line of two or more vertices in geometry (collections searched in order).
OGRGeometryH FirstLine(OGRGeometryH geometry) {
  // A feature without geometry arrives here as null.
  if (!geometry) return nullptr;
  const OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(geometry));
  // A line that is too short does not end the search; the caller goes on to the next part or
  // feature. The result still belongs to the geometry it was found in.
  if (type == wkbLineString) return OGR_G_GetPointCount(geometry) >= 2 ? geometry : nullptr;
  if (type == wkbMultiLineString || type == wkbGeometryCollection) {
    for (int i = 0; i < OGR_G_GetGeometryCount(geometry); ++i)
      if (OGRGeometryH line = FirstLine(OGR_G_GetGeometryRef(geometry, i))) return line;
  }
  return nullptr;
}

// Builds the polyline completely before handing it out, so *points is written only on success. The
// vertex limit is the same as for vector layers.
HRESULT MakePolyline(OGRGeometryH line, IGeoPointCollection** points) {
  const int count = OGR_G_GetPointCount(line);
  if (count < 2) return VISTARO_E_WRONG_KIND;
  if (std::size_t(count) > kMaxVectorVertices) return VISTARO_E_TOO_LARGE;
  ComPtr<IGeoPointCollection> polyline = ObCreate<IGeoPointCollection>(CLSID_PolylineGeometry);
  ComPtr<IGeoPoint> point = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  if (!polyline || !point) return E_FAIL;
  for (int i = 0; i < count; ++i) {
    double x = 0, y = 0, z = 0;
    OGR_G_GetPoint(line, i, &x, &y, &z);
    point->PutCoords(x, y);
    // A line without z values lies at height 0.
    point->PutZ(OGR_G_Is3D(line) ? z : 0.0);
    const HRESULT hr = polyline->AddPoint(point.get());
    if (FAILED(hr)) return hr;
  }
  *points = polyline.detach();
  return S_OK;
}

}  // namespace

// Searches layer by layer and feature by feature and returns with the first line found, whether
// its conversion succeeds or not; later lines are never tried. The transformation is made only
// once a line is found, so layers without one cannot fail on their reference.
HRESULT ReadVectorPath(IHostScene* scene, const char* path, IGeoPointCollection** points) {
  if (!points) return E_POINTER;
  *points = nullptr;
  const ComPtr<Scene> host = Scene::From(scene);
  if (!host) return E_INVALIDARG;
  // GPX elevations become the geometries' z while this thread reads the file.
  const ScopedGdalOption elevations("GPX_ELE_AS_25D", "YES");
  HRESULT result = S_OK;
  Dataset dataset = OpenData(path, GDAL_OF_VECTOR, &result);
  if (!dataset) return result;
  QuietGdal quiet;
  for (int l = 0; l < GDALDatasetGetLayerCount(dataset.get()); ++l) {
    OGRLayerH layer = GDALDatasetGetLayer(dataset.get(), l);
    if (!layer || SkippedGpxLayer(dataset.get(), layer)) continue;
    OGR_L_ResetReading(layer);
    while (Feature feature{OGR_L_GetNextFeature(layer)}) {
      // The line points into the feature, so it must be used up before the next turn of the loop
      // replaces the feature.
      OGRGeometryH line = FirstLine(OGR_F_GetGeometryRef(feature.get()));
      if (!line) continue;
      Transformation transform;
      if (FAILED(result = LayerTransformation(layer, host->SpatialReference(), &transform)))
        return result;
      // No transformation means the coordinates are used as they are.
      if (!transform) return MakePolyline(line, points);
      // Only the line found is cloned and transformed, not the whole collection around it.
      Geometry moved(OGR_G_Clone(line));
      if (!moved || OGR_G_Transform(moved.get(), transform.get()) != OGRERR_NONE)
        return VISTARO_E_PROJECTION;
      return MakePolyline(static_cast<OGRGeometryH>(moved.get()), points);
    }
  }
  // Reached when the layers searched hold no line of two or more vertices.
  return VISTARO_E_WRONG_KIND;
}

}  // namespace vistaro
