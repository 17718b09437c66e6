// GetViewChangeDistance: how far a camera's view moves between this keyframe and another,
// measured by applying both to the camera.
#include "bookmarks/bookmark.h"

#include <algorithm>

namespace stratix {

namespace {

// Results used when the two views cannot be compared (different projections) and the
// least distance reported for two views that coincide.
constexpr double kProjectionChangeDistance = 0.001;
constexpr double kLeastDistance = 0.0001;

// What a view is measured by: observer and target in perspective, the two x-y corners
// of the ortho extent (at z 0) otherwise.
struct ViewPoints {
  LONG projectionType = CameraProjectionPerspective;
  WKSPointZ first{0, 0, 0};
  WKSPointZ second{0, 0, 0};
};

HRESULT ReadPerspectivePoints(ICamera* camera, ViewPoints& points) {
  ComPtr<IGeoPoint> observer, target;
  if (FAILED(camera->GetObserver(observer.put())) || !observer) return E_FAIL;
  if (FAILED(camera->GetTarget(target.put())) || !target) return E_FAIL;
  HRESULT hr = bookmark::ReadPointObject(observer.get(), points.first);
  if (SUCCEEDED(hr)) hr = bookmark::ReadPointObject(target.get(), points.second);
  return hr;
}

HRESULT ReadOrthoPoints(ICamera* camera, ViewPoints& points) {
  ComPtr<IGeoEnvelope> extent;
  if (FAILED(camera->GetOrthoExtent(extent.put())) || !extent) return E_FAIL;
  BoundingBox e;
  const HRESULT hr = extent->QueryCoords(&e.xmin, &e.ymin, &e.xmax, &e.ymax);
  if (FAILED(hr)) return hr;
  points.first = {e.xmin, e.ymin, 0};
  points.second = {e.xmax, e.ymax, 0};
  return S_OK;
}

HRESULT ReadViewPoints(ICamera* camera, ViewPoints& points) {
  const HRESULT hr = camera->GetProjectionType(&points.projectionType);
  if (FAILED(hr)) return hr;
  return points.projectionType == CameraProjectionPerspective ? ReadPerspectivePoints(camera, points)
                                                              : ReadOrthoPoints(camera, points);
}

// Applies the keyframe to the camera and reads the view it leaves.
HRESULT ApplyAndRead(IKeyframe* keyframe, ICamera* camera, ViewPoints& points) {
  const HRESULT hr = keyframe->ApplyToObject(nullptr, bookmark::BorrowedObject(camera));
  if (FAILED(hr)) return hr;
  return ReadViewPoints(camera, points);
}

}  // namespace

HRESULT Bookmark3D::GetViewChangeDistance(IUnknown* cameraObject, IUnknown* otherKeyframe,
                                          IUnknown* /*unused*/, double* distance) {
  if (!distance) return E_POINTER;
  ComPtr<ICamera> camera = com_query<ICamera>(cameraObject);
  if (!camera)
    return Refuse(E_INVALIDARG, kBookmarkViewCalls, "GetViewChangeDistance", "no camera given");
  *distance = 0;
  ComPtr<IKeyframe> other = com_query<IKeyframe>(otherKeyframe);
  if (!other)
    return Refuse(E_INVALIDARG, kBookmarkViewCalls, "GetViewChangeDistance", "no keyframe given");

  return GuardCall([&]() -> HRESULT {
    ViewPoints a, b;
    HRESULT hr = ApplyAndRead(AsKeyframe(), camera.get(), a);
    if (SUCCEEDED(hr)) hr = ApplyAndRead(other.get(), camera.get(), b);
    if (FAILED(hr)) return hr;
    if (a.projectionType != b.projectionType) {
      *distance = kProjectionChangeDistance;
      return S_OK;
    }
    const double moved = (a.first - b.first).Norm() + (a.second - b.second).Norm();
    *distance = std::max(kLeastDistance, moved);
    return S_OK;
  });
}

}  // namespace stratix
