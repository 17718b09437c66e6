/*
 * Renders the active view into an off-screen surface and copies the pixels into a 24-bit bitmap
 * allocated with the COM task allocator. SetRendererSize has to succeed first, because GetBitmap
 * draws into the surface it leaves in surface_ and fails without one.
 */
#include "offscreen_renderer.h"

#include "gl.h"
#include "vantacore/view.h"

#include "platform/kernel.h"

#include <new>

namespace vantacore {

namespace {

struct TaskMemory {
  void operator()(void* block) const { CoTaskMemFree(block); }
};

}  // namespace

OffScreenRenderer::~OffScreenRenderer() {
  // The pbuffer's context goes without disturbing the caller's.
  CurrentContextScope keep;
  surface_.reset();
}

HRESULT OffScreenRenderer::SetRendererSize(LONG mode, LONG width, LONG height) {
  if (mode != zephraOffScreenRenderActiveViewer) return E_INVALIDARG;
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) return E_INVALIDARG;
  CurrentContextScope keep;
  // The old surface goes before the new one is made, so a failure below leaves none and GetBitmap
  // returns E_FAIL until a later call succeeds.
  surface_.reset();
  try {
    auto surface = std::make_unique<HeadlessContext>(width, height);
    if (!surface->ok()) return E_FAIL;
    surface_ = std::move(surface);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT OffScreenRenderer::GetBitmap(BYTE** pixels, BITMAPINFO** info) {
  if (!pixels || !info) return E_POINTER;
  *pixels = nullptr;
  *info = nullptr;
  if (!surface_) return E_FAIL;
  ComPtr<IVantaView> view;
  if (GetActiveView(view.put()) != S_OK || !view) return E_FAIL;

  const LONG width = surface_->width(), height = surface_->height();
  const std::size_t imageSize = std::size_t(BitmapRowSize24(width)) * std::size_t(height);
  // Both blocks stay owned here until the end, so each early return frees them and leaves the
  // caller's two pointers null.
  std::unique_ptr<BITMAPINFO, TaskMemory> header(
      static_cast<BITMAPINFO*>(CoTaskMemAlloc(sizeof(BITMAPINFO))));
  std::unique_ptr<BYTE, TaskMemory> block(static_cast<BYTE*>(CoTaskMemAlloc(imageSize)));
  if (!header || !block) return E_OUTOFMEMORY;

  {
    CurrentContextScope keep;
    if (!surface_->MakeCurrent()) return E_FAIL;
    if (FAILED(view->DrawView(width, height))) return E_FAIL;
    glFinish();
    // The bitmap's own layout: BGR rows, bottom-up as OpenGL reads them, 4-byte aligned.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Pack state left by the drawing would shift or stretch the rows; at width 5 a row is 15
    // bytes, padded to 16.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, block.get());
    if (glGetError() != GL_NO_ERROR) return E_FAIL;
  }

  *header = BITMAPINFO{BitmapHeader24(width, height, DWORD(imageSize)), {}};
  *info = header.release();
  *pixels = block.release();
  return S_OK;
}

}  // namespace vantacore
