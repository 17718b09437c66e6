/*
 * Keeps a scene's viewers and passes on to them what they share: the vertical exaggeration, set on
 * their cameras, and the link to the scene. Both are applied when a viewer is added, but only the
 * exaggeration is sent again when it changes.
 */
#include "viewer_container.h"

#include "viewer.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/camera.h"

namespace vistaro {

namespace {
// A viewer that gives no camera is skipped silently.
void ApplyExaggeration(IHostViewer* viewer, double factor) {
  ComPtr<ICamera> camera;
  if (SUCCEEDED(viewer->GetCamera(camera.put())) && camera)
    camera->SetVerticalExaggeration(factor);
}
}  // namespace

HRESULT ViewerContainer::GetViewers(IObjectArray** viewers) {
  if (!viewers) return E_POINTER;
  *viewers = nullptr;
  ComPtr<IObjectArray> list = ObCreate<IObjectArray>(CLSID_ObjectArray);
  if (!list) return E_FAIL;
  for (const ComPtr<IHostViewer>& viewer : viewers_) {
    const HRESULT hr = list->Add(viewer.get());
    if (FAILED(hr)) return hr;
  }
  *viewers = list.detach();
  return S_OK;
}

HRESULT ViewerContainer::AddViewer(IHostViewer* viewer) {
  if (!viewer) return E_INVALIDARG;
  for (const ComPtr<IHostViewer>& known : viewers_)
    if (com_same_object(known.get(), viewer)) return E_INVALIDARG;
  try {
    viewers_.emplace_back(viewer);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  ApplyExaggeration(viewer, verticalExaggeration_);
  // From is empty for viewers of another implementation; they are listed but get no link.
  if (ComPtr<Viewer> own = Viewer::From(viewer)) own->SetSceneLink(link_);
  return S_OK;
}

void ViewerContainer::SetVerticalExaggeration(double factor) {
  // Kept for viewers added later: after a factor of 2, a new viewer's camera starts at 2.
  verticalExaggeration_ = factor;
  for (const ComPtr<IHostViewer>& viewer : viewers_) ApplyExaggeration(viewer.get(), factor);
}

}  // namespace vistaro
