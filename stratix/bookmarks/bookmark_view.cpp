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
  if (projectionType == CameraProjectionOrtho) return std::isnan(ortho.minX);
  return false;
}

double* View::DoubleField(LONG property) {
  switch (property) {
    case 2: return &azimuth;
    case 3: return &inclination;
    case 4: return &roll;
    case 5: return &distance;
    case 6: return &viewAngle;
    default: return nullptr;
  }
}

const double* View::DoubleField(LONG property) const {
  return const_cast<View*>(this)->DoubleField(property);
}

double CameraVerticalExaggeration(ICamera* camera) {
  double ve = 1.0;
  ComPtr<ICameraInternal> internal = com_query<ICameraInternal>(camera);
  if (internal && FAILED(internal->GetVerticalExaggeration(&ve))) ve = 1.0;
  return ve;
}

double StoredInclination(double cameraDegrees, double ve) {
  const double i = ToRadians(cameraDegrees);
  return ToDegrees(std::atan2(std::sin(i) / ve, std::cos(i)));
}

double CameraInclination(double storedDegrees, double ve) {
  const double s = ToRadians(storedDegrees);
  return ToDegrees(std::atan2(std::sin(s) * ve, std::cos(s)));
}

OrthoExtent ScaleZ(const OrthoExtent& extent, double factor) {
  OrthoExtent scaled = extent;
  scaled.minZ *= factor;
  scaled.maxZ *= factor;
  return scaled;
}

HRESULT MakePointObject(const WKSPointZ& p, ComPtr<IGeoPoint>& out) {
  return stratix::MakePoint(p, out);
}

HRESULT MakeEnvelopeObject(const OrthoExtent& e, ComPtr<IGeoEnvelope>& out) {
  out = nullptr;
  ComPtr<IGeoEnvelope> envelope = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  if (!envelope) return E_FAIL;
  HRESULT hr = envelope->PutCoords(e.minX, e.minY, e.maxX, e.maxY);
  if (SUCCEEDED(hr)) hr = envelope->PutZMin(e.minZ);
  if (SUCCEEDED(hr)) hr = envelope->PutZMax(e.maxZ);
  if (FAILED(hr)) return hr;
  out = std::move(envelope);
  return S_OK;
}

HRESULT ReadPointObject(IGeoPoint* point, WKSPointZ& out) {
  WKSPointZ p = out;
  const HRESULT hr = stratix::ReadPoint(point, p);
  if (SUCCEEDED(hr)) out = p;
  return hr;
}

HRESULT ReadEnvelopeObject(IGeoEnvelope* envelope, OrthoExtent& out) {
  if (!envelope) return E_INVALIDARG;
  OrthoExtent e = out;
  HRESULT hr = envelope->QueryCoords(&e.minX, &e.minY, &e.maxX, &e.maxY);
  if (SUCCEEDED(hr)) hr = envelope->GetZMin(&e.minZ);
  if (SUCCEEDED(hr)) hr = envelope->GetZMax(&e.maxZ);
  if (FAILED(hr)) return hr;
  out = e;
  return S_OK;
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
  v.punkVal = object;
  return v;
}

void WriteDoubleProperty(ICamera* camera, LONG property, double value, double ve) {
  switch (property) {
    case 2: camera->SetAzimuth(value); break;
    case 3: camera->SetInclination(CameraInclination(value, ve)); break;
    case 4: camera->SetRollAngle(value); break;
    case 5: camera->SetViewingDistance(value); break;
    case 6: camera->SetViewFieldAngle(value); break;
    default: break;
  }
}

}  // namespace stratix::bookmark
