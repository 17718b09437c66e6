/*
 * Turns pixel drags and wheel steps into calls on an ICamera and hands the first failing HRESULT
 * back. Orbit, pan and the perspective zoom finish with UpdateUpDirection, but only once the move
 * itself succeeded. The perspective zoom takes its fixed point from PointUnderPixel, which only
 * reads the camera.
 */
#include "camera_navigation.h"

#include "keyframe_values.h"

#include <cmath>

namespace vistaro::app {

HRESULT OrbitByPixels(ICamera* camera, double dx, double dy) {
  // Dragging 10 pixels right passes -3 degrees and 10 pixels down passes +3, so the two axes carry
  // opposite signs.
  HRESULT hr = camera->Orbit(1, -dx * kOrbitDegreesPerPixel, dy * kOrbitDegreesPerPixel, VARIANT_TRUE);
  if (SUCCEEDED(hr)) hr = camera->UpdateUpDirection();
  return hr;
}

HRESULT PanPixels(ICamera* camera, double fromX, double fromY, double toX, double toY) {
  ComPtr<IGeoPoint> from = MakePoint({fromX, fromY, 0}), to = MakePoint({toX, toY, 0});
  if (!from || !to) return E_FAIL;
  HRESULT hr = camera->Pan(from.get(), to.get());
  if (SUCCEEDED(hr)) hr = camera->UpdateUpDirection();
  return hr;
}

bool PointUnderPixel(ICamera* camera, double x, double y, Vec3* point) {
  ComPtr<IGeoVector3D> direction = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  ComPtr<IGeoPoint> observer, target;
  if (!direction || FAILED(camera->GetRayDirection(LONG(x), LONG(y), direction.get())) ||
      FAILED(camera->GetObserver(observer.put())) || FAILED(camera->GetTarget(target.put())))
    return false;
  Vec3 d;
  direction->QueryComponents(&d.x, &d.y, &d.z);
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Written as a negation so that a NaN length is turned away along with zero.
  if (!(length > 0)) return false;
  d = {d.x / length, d.y / length, d.z / length};
  const Vec3 o = PointOf(observer.get()), t = PointOf(target.get());
  double along = std::sqrt((t.x - o.x) * (t.x - o.x) + (t.y - o.y) * (t.y - o.y) + (t.z - o.z) * (t.z - o.z));
  // With the observer 100 above the target plane and d.z = -0.5, meet is 200. A ray at d.z = 0.5
  // gives -200, behind the camera, so the viewing distance stays; a nearly level ray skips the
  // division.
  if (std::fabs(d.z) > 1e-9) {
    const double meet = (t.z - o.z) / d.z;
    if (meet > 0 && std::isfinite(meet)) along = meet;
  }
  *point = {o.x + d.x * along, o.y + d.y * along, o.z + d.z * along};
  return true;
}

HRESULT ZoomAtPixel(ICamera* camera, double x, double y, double factor) {
  LONG projection = CameraProjectionPerspective;
  camera->GetProjectionType(&projection);
  if (projection == CameraProjectionOrtho) return camera->Zoom(factor);
  Vec3 p;
  if (!PointUnderPixel(camera, x, y, &p)) return E_FAIL;
  ComPtr<IGeoPoint> observer, target;
  camera->GetObserver(observer.put());
  camera->GetTarget(target.put());
  const Vec3 o = PointOf(observer.get()), t = PointOf(target.get());
  // Scales the offset from p: at factor 0.8 an observer 100 away ends 80 away. Using one factor
  // for both points keeps the viewing direction.
  auto toward = [&](const Vec3& v) {
    return Vec3{p.x + (v.x - p.x) * factor, p.y + (v.y - p.y) * factor, p.z + (v.z - p.z) * factor};
  };
  ComPtr<IGeoPoint> newObserver = MakePoint(toward(o)), newTarget = MakePoint(toward(t));
  if (!newObserver || !newTarget) return E_FAIL;
  HRESULT hr = camera->SetObserver(newObserver.get());
  if (SUCCEEDED(hr)) hr = camera->SetTarget(newTarget.get());
  if (SUCCEEDED(hr)) hr = camera->UpdateUpDirection();
  return hr;
}

}  // namespace vistaro::app
