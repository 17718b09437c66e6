/*
 * Pulls what a path track needs out of a COM options object and its path, and refuses bad input
 * before the builder changes the scene. ReadOptions fills a PathOptions; its path and vertical
 * offset then go to ReadPath, which yields checked, height-adjusted vertices and a flag per vertex
 * telling whether its height changed. Once the track stands, WriteBackHeights takes those two
 * vectors and stores the flagged heights in the path. Failures in the two reading steps go through
 * Refuse, so the caller just returns the code.
 */
#include "animation/utils/path_options.h"

#include "animation/utils/scene_animation_utils.h"
#include "module/diagnostics.h"

#include <cmath>

namespace stratix::path_track {

namespace {

// Folds whatever code the getter returned into E_FAIL; the original code survives as the refused
// value handed to Refuse.
HRESULT GetterFailed(const char* operation, const char* getter, HRESULT hr) {
  return Refuse(E_FAIL, kUtilsCalls, operation, getter, RefusedValue(LONG(hr)));
}

HRESULT NotFinite(const char* operation, const char* what, std::initializer_list<double> values) {
  return Refuse(E_INVALIDARG, kUtilsCalls, operation, what, RefusedValue(values));
}

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

HRESULT ReadOptions(ITrackFromPathOptions* options, const char* operation, PathOptions& read) {
  // In slot order; the first failing getter decides.
  HRESULT hr = options->GetScene(read.scene.put());
  if (FAILED(hr)) return GetterFailed(operation, "GetScene failed", hr);
  // A getter may succeed and still leave the pointer null, so its result alone is not enough; the
  // environment, type and path get the same test.
  if (!read.scene) return Refuse(E_FAIL, kUtilsCalls, operation, "options give no scene");
  hr = options->GetAnimationEnvironment(read.environment.put());
  if (FAILED(hr)) return GetterFailed(operation, "GetAnimationEnvironment failed", hr);
  if (!read.environment)
    return Refuse(E_FAIL, kUtilsCalls, operation, "options give no animation environment");
  hr = options->GetAnimationType(read.type.put());
  if (FAILED(hr)) return GetterFailed(operation, "GetAnimationType failed", hr);
  if (!read.type) return Refuse(E_FAIL, kUtilsCalls, operation, "options give no animation type");
  hr = options->GetPath(read.path.put());
  if (FAILED(hr)) return GetterFailed(operation, "GetPath failed", hr);
  if (!read.path) return Refuse(E_FAIL, kUtilsCalls, operation, "options give no path");
  hr = options->GetVerticalOffset(&read.verticalOffset);
  if (FAILED(hr)) return GetterFailed(operation, "GetVerticalOffset failed", hr);
  if (!Finite({read.verticalOffset}))
    return NotFinite(operation, "vertical offset is not finite", {read.verticalOffset});
  // The mode is taken without a range check: the builder treats a value other than fly-through and
  // observer-follows as the target following the path.
  hr = options->GetPathMode(&read.pathMode);
  if (FAILED(hr)) return GetterFailed(operation, "GetPathMode failed", hr);
  hr = options->GetLookAheadFactor(&read.lookAheadFactor);
  if (FAILED(hr)) return GetterFailed(operation, "GetLookAheadFactor failed", hr);
  if (!Finite({read.lookAheadFactor}))
    return NotFinite(operation, "look-ahead factor is not finite", {read.lookAheadFactor});
  Orientation& o = read.orientation;
  hr = options->GetOrientationModes(&o.azimuthMode, &o.inclinationMode, &o.rollMode);
  if (FAILED(hr)) return GetterFailed(operation, "GetOrientationModes failed", hr);
  hr = options->GetOrientationValues(&o.azimuth, &o.inclination, &o.roll);
  if (FAILED(hr)) return GetterFailed(operation, "GetOrientationValues failed", hr);
  if (!Finite({o.azimuth, o.inclination, o.roll}))
    return NotFinite(operation, "orientation values are not finite",
                     {o.azimuth, o.inclination, o.roll});
  hr = options->GetRollFactor(&o.rollFactor);
  if (FAILED(hr)) return GetterFailed(operation, "GetRollFactor failed", hr);
  if (!Finite({o.rollFactor}))
    return NotFinite(operation, "roll factor is not finite", {o.rollFactor});
  hr = options->GetReuseTrack(&read.reuse);
  if (FAILED(hr)) return GetterFailed(operation, "GetReuseTrack failed", hr);
  hr = options->GetTrackName(&read.name);
  if (FAILED(hr)) return GetterFailed(operation, "GetTrackName failed", hr);
  return S_OK;
}

HRESULT ReadPath(IUnknown* path, double verticalOffset, const char* operation,
                 ComPtr<IGeoPointCollection>& collection, std::vector<WKSPointZ>& vertices,
                 std::vector<bool>& zChanged) {
  collection = com_query<IGeoPointCollection>(path);
  if (!collection) return Refuse(E_FAIL, kUtilsCalls, operation, "path is no point collection");
  LONG count = 0;
  HRESULT hr = collection->GetPointCount(&count);
  if (FAILED(hr)) return Refuse(E_FAIL, kUtilsCalls, operation, "path gives no point count");
  if (count < 2)
    return Refuse(E_FAIL, kUtilsCalls, operation, "path has fewer than 2 vertices", count);
  if (count > kMaxPathVertices)
    return Refuse(E_INVALIDARG, kUtilsCalls, operation, "path has too many vertices", count);
  vertices.assign(std::size_t(count), WKSPointZ{});
  zChanged.assign(std::size_t(count), false);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IGeoPoint> point;
    WKSPointZ& v = vertices[std::size_t(i)];
    hr = collection->GetPoint(i, point.put());
    // A call that succeeds without giving a point is turned into a failure, so the steps below do
    // not dereference null.
    if (SUCCEEDED(hr) && !point) hr = E_FAIL;
    if (SUCCEEDED(hr)) hr = point->QueryCoords(&v.X, &v.Y);
    if (SUCCEEDED(hr)) hr = point->GetZ(&v.Z);
    if (FAILED(hr)) return Refuse(E_FAIL, kUtilsCalls, operation, "path vertex cannot be read", i);
    if (!Finite({v.X, v.Y}))
      return NotFinite(operation, "path vertex is not finite", {v.X, v.Y, v.Z});
    // With an offset of 5, a NaN z becomes 5 and a z of 12 becomes 17, both flagged. With an
    // offset of 0, a real z keeps its value and stays unflagged, so WriteBackHeights leaves that
    // vertex alone.
    const double z = std::isnan(v.Z) ? 0.0 : v.Z;
    zChanged[std::size_t(i)] = std::isnan(v.Z) || verticalOffset != 0;
    v.Z = z + verticalOffset;
    // Tested after the addition, so an infinite z and a sum that overflows are both caught. The
    // x-y test above leaves z out because NaN is allowed there.
    if (!Finite({v.Z})) return NotFinite(operation, "path height is not finite", {z, v.Z});
  }
  // Finite vertices can still give an infinite length: x values 1e200 apart overflow when their
  // difference is squared.
  const PathMeasure measure = MeasurePath(vertices);
  if (!Finite({measure.planar, measure.travel}))
    return NotFinite(operation, "path length is not finite", {measure.planar, measure.travel});
  // ComputePoses divides by this length, so zero must stop here. A vertical path passes, on its 3D
  // length.
  if (!(ReachLength(measure) > 0))
    return Refuse(E_FAIL, kUtilsCalls, operation, "path has no length");
  return S_OK;
}

void WriteBackHeights(IGeoPointCollection* collection, const std::vector<WKSPointZ>& vertices,
                      const std::vector<bool>& zChanged) {
  // Both vectors must be the pair ReadPath filled, one entry per point in the collection's order.
  // A point that cannot be fetched is skipped and the rest are still written.
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!zChanged[i]) continue;
    ComPtr<IGeoPoint> point;
    if (FAILED(collection->GetPoint(LONG(i), point.put())) || !point) continue;
    point->PutZ(vertices[i].Z);
    collection->UpdatePoint(LONG(i), point.get());
  }
}

}  // namespace stratix::path_track
