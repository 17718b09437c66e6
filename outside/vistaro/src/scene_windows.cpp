// The scene as the application's window set: its active viewer, which it names to the
// viewer core as the view to draw off screen, and its viewers' windows.
#include "scene.h"

#include "viewer.h"

#include "vantacore/view.h"

namespace vistaro {

namespace {
// Answered by the host's own scenes with the Scene object itself (never handed outside).
constexpr IID IID_VistaroSceneObject = make_guid("C3A95E27-7B41-4D8F-A6E2-1F9B0D53C7A4");

bool IsActiveView(IHostViewer* viewer) {
  ComPtr<IVantaView> active;
  return viewer && vantacore::GetActiveView(active.put()) == S_OK &&
         com_same_object(active.get(), viewer);
}
}  // namespace

Scene::~Scene() {
  // The viewer core must not draw a viewer of a scene that is gone.
  if (IsActiveView(activeViewer_.get())) vantacore::SetActiveView(nullptr);
}

void* Scene::FindExtra(REFIID iid) {
  return iid == IID_VistaroSceneObject ? static_cast<Scene*>(this) : nullptr;
}

ComPtr<Scene> Scene::From(IUnknown* any) { return OwnObject<Scene>(any, IID_VistaroSceneObject); }

HRESULT Scene::GetActiveViewer(IHostViewer** viewer) {
  if (!viewer) return E_POINTER;
  activeViewer_.copy_to(viewer);
  return *viewer ? S_OK : S_FALSE;
}

HRESULT Scene::GetViewerWindow(IHostViewer* viewer, LONG* window) {
  if (!window) return E_POINTER;
  *window = 0;
  bool ours = false;
  for (const ComPtr<IHostViewer>& known : viewers_->Viewers())
    ours = ours || com_same_object(known.get(), viewer);
  ComPtr<Viewer> own = ours ? Viewer::From(viewer) : ComPtr<Viewer>();
  if (!own) return E_INVALIDARG;
  if (!own->Window()) return E_FAIL;
  *window = HwndToLong(own->Window());
  return S_OK;
}

HRESULT Scene::SetActiveViewer(IHostViewer* viewer) {
  if (viewer) {
    bool ours = false;
    for (const ComPtr<IHostViewer>& known : viewers_->Viewers())
      ours = ours || com_same_object(known.get(), viewer);
    if (!ours) return E_INVALIDARG;
  }
  if (IsActiveView(activeViewer_.get())) vantacore::SetActiveView(nullptr);
  activeViewer_ = ComPtr<IHostViewer>(viewer);
  if (ComPtr<Viewer> own = Viewer::From(viewer)) vantacore::SetActiveView(own.get());
  return S_OK;
}

}  // namespace vistaro
