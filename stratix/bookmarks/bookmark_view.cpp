/*
 * Converts between a camera's values and the stored view, and makes or reads the geometry objects
 * that carry points and extents. A caller such as ApplyView reads the exaggeration from the camera
 * first, then passes it to the angle and z helpers. The functions share no state.
 */
#include "bookmarks/bookmark_view.h"

#include "animation/keyframes/interpolation.h"
#include "obcore/obcore.h"
#include "math/constants.h"

#include <cmath>

namespace stratix::bookmark {

namespace {

// The stored form converts angles through pi and 180, not with the degree factors, so that
// it reads back exactly what earlier documents hold.
constexpr double kHalfTurnDegrees = 180.0;

double ToRadians(double degrees) { return degrees * kPi / kHalfTurnDegrees; }
double ToDegrees(double radians) { return radians * kHalfTurnDegrees / kPi; }

}  // namespace

// Both marks of emptiness are set, so a new view counts as empty in perspective and in ortho
// alike.
View::View()
    : projectionType(CameraProjectionPerspective),
      azimuth(0),
      inclination(0),
      roll(0),
      distance(0),
      viewAngle(0),
      ortho{NotANumber, 0, 0, 0, 0, 0} {
  target.SetEmpty();
}

bool View::IsEmpty() const {
  if (projectionType == CameraProjectionPerspective) return target.IsEmpty();
  if (projectionType == CameraProjectionOrtho) return std::isnan(ortho.xmin);
  // A projection type other than these two, which Load accepts, never counts as empty.
  return false;
}

double CameraVerticalExaggeration(ICamera* camera) {
  double ve = 1.0;
  ComPtr<ICameraInternal> internal = com_query<ICameraInternal>(camera);
  // The reset discards whatever a failed call may have written to ve.
  if (internal && FAILED(internal->GetVerticalExaggeration(&ve))) ve = 1.0;
  return ve;
}

double StoredInclination(double cameraDegrees, double ve) {
  const double i = ToRadians(cameraDegrees);
  // With ve 2, a camera inclination of 45 is stored as atan2(0.5, 1), about 26.57 degrees.
  // Separate sine and cosine keep the quadrant beyond 90 degrees, for a positive ve.
  return ToDegrees(std::atan2(std::sin(i) / ve, std::cos(i)));
}

double CameraInclination(double storedDegrees, double ve) {
  const double s = ToRadians(storedDegrees);
  return ToDegrees(std::atan2(std::sin(s) * ve, std::cos(s)));
}

BoundingBox ScaleZ(const BoundingBox& extent, double factor) {
  BoundingBox scaled = extent;
  // The bounds are not reordered, so a negative factor would put zmin above zmax.
  scaled.zmin *= factor;
  scaled.zmax *= factor;
  return scaled;
}

HRESULT MakePointObject(const WKSPointZ& p, ComPtr<IGeoPoint>& out) {
  return stratix::MakePoint(p, out);
}

HRESULT MakeEnvelopeObject(const BoundingBox& e, ComPtr<IGeoEnvelope>& out) {
  out = nullptr;
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  if (!envelope) return E_FAIL;
  HRESULT hr = envelope->PutCoords(e.xmin, e.ymin, e.xmax, e.ymax);
  if (SUCCEEDED(hr)) hr = envelope->PutZMin(e.zmin);
  if (SUCCEEDED(hr)) hr = envelope->PutZMax(e.zmax);
  if (FAILED(hr)) return hr;
  // Handed over only once all six bounds are set; on failure the local pointer releases the
  // envelope.
  out = std::move(envelope);
  return S_OK;
}

HRESULT ReadPointObject(IGeoPoint* point, WKSPointZ& out) {
  WKSPointZ p = out;
  const HRESULT hr = stratix::ReadPoint(point, p);
  if (SUCCEEDED(hr)) out = p;
  return hr;
}

HRESULT CameraOf(const VARIANT& object, ComPtr<ICamera>& camera) {
  camera = nullptr;
  if (object.vt != VT_UNKNOWN) return E_INVALIDARG;
  camera = com_query<ICamera>(object.punkVal);
  return camera ? S_OK : E_INVALIDARG;
}

HRESULT Camera3Of(ICamera* camera, ComPtr<ICamera3>& camera3) {
  camera3 = com_query<ICamera3>(camera);
  return camera3 ? S_OK : E_INVALIDARG;
}

VARIANT BorrowedObject(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  // No reference is added, so VariantClear on the result would release one that was never taken.
  v.punkVal = object;
  return v;
}

}  // namespace stratix::bookmark
