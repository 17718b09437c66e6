// The camera keyframe's answers: its typed values (in stored form), applying the view to
// a camera, capturing it from one, and the cut-down of the active flags to the stored
// projection.
#include "bookmarks/bookmark.h"

#include "camera/camera.h"

namespace stratix {

using namespace bookmark;

// ---- Typed values (KeyframeBase calls these only for the pairs of the property table) --

HRESULT Bookmark3D::GetEnum(LONG, LONG* value) {
  *value = view_.projectionType;
  return S_OK;
}

HRESULT Bookmark3D::SetEnum(LONG, LONG value) {
  view_.projectionType = value;
  return S_OK;
}

HRESULT Bookmark3D::GetDouble(LONG index, double* value) {
  *value = *view_.DoubleField(index);
  return S_OK;
}

HRESULT Bookmark3D::SetDouble(LONG index, double value) {
  *view_.DoubleField(index) = value;
  return S_OK;
}

// A new z-aware point holding the stored target.
HRESULT Bookmark3D::GetPoint(LONG, ComPtr<IGeoPoint>& out) {
  ComPtr<IGeoPoint> point;
  const HRESULT hr = MakePointObject(view_.target, point);
  if (FAILED(hr)) return hr;
  ComPtr<IGeoZAware> aware = point.query<IGeoZAware>();
  if (!aware || FAILED(aware->SetZAware(VARIANT_TRUE))) return E_FAIL;
  out = std::move(point);
  return S_OK;
}

HRESULT Bookmark3D::SetPoint(LONG, IGeoPoint* value) { return ReadPointObject(value, view_.target); }

// A new envelope holding the stored ortho extent (not made z-aware).
HRESULT Bookmark3D::GetEnvelope(LONG, ComPtr<IGeoEnvelope>& out) {
  return MakeEnvelopeObject(view_.ortho, out);
}

// The stored extent changes only when all six bounds could be read.
HRESULT Bookmark3D::SetEnvelope(LONG, IGeoEnvelope* value) {
  BoundingBox read = view_.ortho;
  const HRESULT hr = ReadBoundingBox(value, &read);
  if (SUCCEEDED(hr)) view_.ortho = read;
  return hr;
}

// ---- Active flags ----------------------------------------------------------------------

void Bookmark3D::CutDownActiveFlags() {
  KeyframeState& state = State();
  if (view_.projectionType == CameraProjectionPerspective) {
    state.SetActive(kOrthoProperty, VARIANT_FALSE);
    return;
  }
  for (LONG i = kTargetProperty; i <= kViewAngleProperty; ++i) state.SetActive(i, VARIANT_FALSE);
}

// ---- Object operations -----------------------------------------------------------------

HRESULT Bookmark3D::Apply(IHostScene*, const VARIANT& object) {
  ComPtr<ICamera> camera;
  const HRESULT hr = CameraOf(object, camera);
  if (FAILED(hr)) return hr;
  return ApplyView(camera.get());
}

HRESULT Bookmark3D::ApplyView(ICamera* camera) {
  const KeyframeState& state = State();
  const double ve = CameraVerticalExaggeration(camera);

  // Every object the view needs is made before the camera is touched, so a failure
  // leaves the camera as it was.
  if (!view_.IsOrtho()) {
    ComPtr<IGeoPoint> target;
    if (state.IsActive(kTargetProperty)) {
      const HRESULT hr = MakePointObject({view_.target.X, view_.target.Y, view_.target.Z * ve}, target);
      if (FAILED(hr)) return hr;
    }
    camera->SetProjectionType(view_.projectionType);
    // The target goes first, so the camera rebuilds its observer around the new target.
    if (target) camera->SetTarget(target.get());
    for (LONG p = kAzimuthProperty; p <= kViewAngleProperty; ++p)
      if (state.IsActive(p)) WriteDoubleProperty(camera, p, *view_.DoubleField(p), ve);
    camera->UpdateUpDirection();
    return S_OK;
  }

  ComPtr<ICamera3> camera3;
  ComPtr<IGeoEnvelope> extent;
  if (state.IsActive(kOrthoProperty)) {
    HRESULT hr = Camera3Of(camera, camera3);
    if (SUCCEEDED(hr)) hr = MakeEnvelopeObject(ScaleZ(view_.ortho, ve), extent);
    if (FAILED(hr)) return hr;
  }
  camera->SetProjectionType(view_.projectionType);
  if (extent) camera3->SetOrthoExtent(extent.get());
  return S_OK;
}

HRESULT Bookmark3D::Capture(IHostScene*, const VARIANT& object) {
  if (object.vt != VT_UNKNOWN)
    return Refuse(E_INVALIDARG, kBookmarkKeyframeCalls, "CaptureFromObject",
                  "object is not an interface", object);
  ComPtr<ICamera> camera = com_query<ICamera>(object.punkVal);
  const HRESULT hr = CaptureCamera(camera.get());
  CutDownActiveFlags();
  return hr;
}

// The library's own camera is refreshed as it is, any other object asked for ICamera.
HRESULT Bookmark3D::Refresh(IHostScene*, const VARIANT& object) {
  if (object.vt == VT_UNKNOWN)
    if (Camera* own = Camera::FromInterface(object.punkVal)) {
      own->UpdateUpDirection();
      return S_OK;
    }
  ComPtr<ICamera> camera;
  const HRESULT hr = CameraOf(object, camera);
  if (FAILED(hr)) return hr;
  camera->UpdateUpDirection();
  return S_OK;
}

}  // namespace stratix
