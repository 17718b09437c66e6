// A viewer draws its scene: the scene graph's frame data handed to the viewer core with
// the viewer's camera.
#include "scene_graph.h"
#include "viewer.h"

#include "stratix/interfaces/camera.h"

namespace vistaro {

namespace {
// Answered by the host's own viewers with the Viewer object itself (never handed outside).
constexpr IID IID_VistaroViewerObject = make_guid("5D0B6C8E-2F1A-4B7E-9C3D-8A1E6F2B4C90");
}  // namespace

void* Viewer::FindExtra(REFIID iid) {
  return iid == IID_VistaroViewerObject ? static_cast<Viewer*>(this) : nullptr;
}

ComPtr<Viewer> Viewer::From(IUnknown* any) { return OwnObject<Viewer>(any, IID_VistaroViewerObject); }

HRESULT Viewer::DrawView(LONG width, LONG height) {
  return Draw(width, height, vantacore::RenderOptions{}, nullptr);
}

HRESULT Viewer::Draw(LONG width, LONG height, const vantacore::RenderOptions& options,
                     vantacore::FrameStats* stats) {
  if (width < 1 || height < 1) return E_INVALIDARG;
  if (!link_ || !link_->sceneGraph || !camera_) return E_FAIL;
  try {
    vantacore::DrawScene frame;
    const HRESULT hr = link_->sceneGraph->FillDrawScene(&frame);
    if (FAILED(hr)) return hr;
    camera_->SetViewport(0, 0, width, height);
    return vantacore::RenderFrame(camera_.get(), frame, options, stats);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace vistaro
