/*
 * Keeps a viewer's caption, camera and window and counts redraw requests without drawing.
 * NewViewer makes the camera, then the window, then the viewer that takes over both.
 */
#include "viewer.h"

#include "text_property.h"

#include "stratix/interfaces/classes.h"

namespace vistaro {

Viewer::~Viewer() {
  if (window_) DestroyClientWindow(window_);
}

HRESULT Viewer::GetCaption(BSTR* caption) { return GetTextProperty(caption_, caption); }

HRESULT Viewer::SetCaption(BSTR caption) { return SetTextProperty(caption_, caption); }

HRESULT Viewer::GetCamera(ICamera** camera) {
  if (!camera) return E_POINTER;
  return camera_.copy_to(camera);
}

HRESULT Viewer::Redraw(VARIANT_BOOL now) {
  // Immediate requests count in both numbers: two with now set and one without give a total of 3
  // and 2 immediate.
  ++redraws_;
  if (now) ++immediateRedraws_;
  return S_OK;
}

HRESULT Viewer::GetRedrawCount(LONG* total, LONG* now) {
  if (!total || !now) return E_POINTER;
  *total = redraws_;
  *now = immediateRedraws_;
  return S_OK;
}

HRESULT NewViewer(const OLECHAR* caption, IHostViewer** viewer) {
  if (!viewer) return E_POINTER;
  *viewer = nullptr;
  ComPtr<ICamera> camera = ObCreate<ICamera>(CLSID_Camera);
  if (!camera) return E_FAIL;
  const HWND window = CreateClientWindow(Viewer::kDefaultWindowWidth, Viewer::kDefaultWindowHeight);
  if (!window) return E_FAIL;
  ComPtr<Viewer> made = MakeObject<Viewer>(caption, std::move(camera), window);
  // Without a viewer no destructor will destroy the window, so it is done here.
  if (!made) DestroyClientWindow(window);
  return HandOut<IHostViewer>(made, viewer);
}

}  // namespace vistaro
