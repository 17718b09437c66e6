// A 3D viewer of the host: a caption, its own camera (made through the library's class
// factory), a count of the redraws asked of it, its window (a registered client window of
// the platform, platform/gdi.h, made with the viewer and destroyed with it) and the scene
// it draws (viewer_draw.cpp): the viewer core's IVantaView draws that scene with the camera.
#pragma once

#include "com_object.h"
#include "scene_link.h"

#include "obcore/obcore.h"
#include "platform/gdi.h"
#include "stratix/host/scene.h"
#include "stratix/interfaces/camera.h"
#include "vantacore/render_frame.h"
#include "vantacore/view.h"
#include "vistaro/interfaces.h"

#include <memory>

namespace vistaro {

class Viewer final : public ComObject<IHostViewer, IVistaroViewer, IVantaView> {
 public:
  // The client size of a new viewer's window.
  static constexpr LONG kDefaultWindowWidth = 640;
  static constexpr LONG kDefaultWindowHeight = 480;

  // window: the viewer's registered client window, which it destroys (null: none).
  Viewer(const OLECHAR* caption, ComPtr<ICamera> camera, HWND window)
      : caption_(caption), camera_(std::move(camera)), window_(window) {}

  // IHostViewer
  HRESULT GetCaption(BSTR* caption) override;
  HRESULT GetCamera(ICamera** camera) override;
  HRESULT Redraw(VARIANT_BOOL now) override;
  HRESULT SetCaption(BSTR caption) override;
  // IVistaroViewer
  HRESULT GetRedrawCount(LONG* total, LONG* now) override;
  // IVantaView: Draw with the default options.
  HRESULT DrawView(LONG width, LONG height) override;

  // Draws the viewer's scene with its camera into the current context over the viewport
  // (0, 0, width, height). E_INVALIDARG for a size below 1; E_FAIL when the viewer is in
  // no living scene.
  HRESULT Draw(LONG width, LONG height, const vantacore::RenderOptions& options,
               vantacore::FrameStats* stats);

  // The host's viewer behind any interface of it; empty for other objects.
  static ComPtr<Viewer> From(IUnknown* any);
  // The viewer's window; null when none could be registered.
  HWND Window() const { return window_; }
  void SetSceneLink(std::shared_ptr<SceneLink> link) { link_ = std::move(link); }

 protected:
  ~Viewer() override;
  void* FindExtra(REFIID iid) override;

 private:
  String caption_;
  ComPtr<ICamera> camera_;
  LONG redraws_ = 0;
  LONG immediateRedraws_ = 0;
  HWND window_ = nullptr;
  std::shared_ptr<SceneLink> link_;
};

// A new viewer whose camera is a new CLSID_Camera object (ObCreateInstance, then OleRun,
// then ICamera), with a window of the default size. E_FAIL when the camera or the window
// cannot be made.
HRESULT NewViewer(const OLECHAR* caption, IHostViewer** viewer);

}  // namespace vistaro
