// Taking a camera's view into the bookmark, putting it back into a viewer's camera, and
// making a camera keyframe of it.
#include "bookmarks/bookmark.h"

namespace stratix {

namespace {

using bookmark::View;

// The camera's perspective view in stored form. Getters that fail leave the value held
// before; a target that cannot be had fails the capture.
HRESULT ReadPerspective(ICamera* camera, double ve, View& view) {
  ComPtr<IGeoPoint> target;
  if (FAILED(camera->GetTarget(target.put())) || !target) return E_FAIL;
  HRESULT hr = bookmark::ReadPointObject(target.get(), view.target);
  if (FAILED(hr)) return hr;
  view.target.Z /= ve;

  camera->GetAzimuth(&view.azimuth);
  double inclination = 0;
  if (SUCCEEDED(camera->GetInclination(&inclination)))
    view.inclination = bookmark::StoredInclination(inclination, ve);
  camera->GetRollAngle(&view.roll);
  camera->GetViewingDistance(&view.distance);
  camera->GetViewFieldAngle(&view.viewAngle);
  return S_OK;
}

// The camera's displayed ortho extent in stored form.
HRESULT ReadOrtho(ICamera* camera, double ve, View& view) {
  ComPtr<IGeoEnvelope> extent;
  if (FAILED(camera->GetOrthoExtent(extent.put())) || !extent) return E_FAIL;
  // view is the caller's copy: a failed read leaves the bookmark as it was.
  const HRESULT hr = ReadBoundingBox(extent.get(), &view.ortho);
  if (FAILED(hr)) return hr;
  view.ortho.zmin /= ve;
  view.ortho.zmax /= ve;
  return S_OK;
}

}  // namespace

HRESULT Bookmark3D::CaptureCamera(ICamera* camera) {
  if (!camera) return Refuse(E_INVALIDARG, kBookmarkCalls, "CaptureCamera", "camera is null");
  return GuardCall([&]() -> HRESULT {
    VARIANT_BOOL defined = VARIANT_FALSE;
    const HRESULT checked = camera->IsDefined(&defined);
    if (FAILED(checked)) return checked;
    if (!defined) return S_FALSE;

    // Read into a copy and keep it only when every object could be read, so a failed
    // capture leaves the bookmark as it was.
    const double ve = bookmark::CameraVerticalExaggeration(camera);
    View captured = view_;
    camera->GetProjectionType(&captured.projectionType);
    const HRESULT hr = captured.IsOrtho() ? ReadOrtho(camera, ve, captured)
                                          : ReadPerspective(camera, ve, captured);
    if (FAILED(hr)) return hr;
    view_ = captured;
    return S_OK;
  });
}

HRESULT Bookmark3D::ZoomToBookmark(IHostViewer* viewer) {
  if (!viewer) return Refuse(E_INVALIDARG, kBookmarkCalls, "ZoomToBookmark", "viewer is null");
  if (view_.IsEmpty()) return S_FALSE;
  return GuardCall([&]() -> HRESULT {
    ComPtr<ICamera> camera;
    if (FAILED(viewer->GetCamera(camera.put())) || !camera) return E_FAIL;
    // Through the keyframe's own apply, so the two can never disagree.
    AsKeyframe()->ApplyToObject(nullptr, bookmark::BorrowedObject(camera.get()));
    viewer->Redraw(VARIANT_TRUE);
    return S_OK;
  });
}

HRESULT Bookmark3D::CreateKeyframe(IKeyframe** keyframe) {
  if (!keyframe) return E_POINTER;
  *keyframe = nullptr;
  return GuardCall([&]() -> HRESULT {
    // Made directly, not through the class factory: a keyframe of this very class.
    auto* made = new Bookmark3D(nullptr);
    ComPtr<IKeyframe> result = ComPtr<IKeyframe>::adopt(made->AsKeyframe());
    made->view_ = view_;
    KeyframeState& state = made->State();
    state.AssignFrom(State());
    for (LONG i = 0; i < state.PropertyCount(); ++i) state.SetActive(i, VARIANT_TRUE);
    made->CutDownActiveFlags();
    *keyframe = result.detach();
    return S_OK;
  });
}

}  // namespace stratix
