// A 3D viewer of the host: a caption, its own camera (made through the library's class
// factory) and a count of the redraws asked of it.
#pragma once

#include "com_object.h"

#include "obcore/obcore.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/camera.h"
#include "vistaro/interfaces.h"

namespace vistaro {

class Viewer final : public ComObject<IHostViewer, IVistaroViewer> {
 public:
  Viewer(const OLECHAR* caption, ComPtr<ICamera> camera)
      : caption_(caption), camera_(std::move(camera)) {}

  // IHostViewer
  HRESULT GetCaption(BSTR* caption) override;
  HRESULT GetCamera(ICamera** camera) override;
  HRESULT Redraw(VARIANT_BOOL now) override;
  HRESULT SetCaption(BSTR caption) override;
  // IVistaroViewer
  HRESULT GetRedrawCount(LONG* total, LONG* now) override;

 private:
  String caption_;
  ComPtr<ICamera> camera_;
  LONG redraws_ = 0;
  LONG immediateRedraws_ = 0;
};

// A new viewer whose camera is a new CLSID_Camera object (ObCreateInstance, then OleRun,
// then ICamera). E_FAIL when the camera cannot be made.
HRESULT NewViewer(const OLECHAR* caption, IHostViewer** viewer);

}  // namespace vistaro
