// A viewer's picture: drawn off screen by the viewer core's OffScreenRenderer, or read back
// from the front buffer of the OpenGL context current on the calling thread. Both take the
// size of the active viewer's window (GetClientRect); a window that cannot say, or one of
// no area, gives E_FAIL before anything is made or allocated.
#include "animation/utils/scene_animation_utils.h"

#include "module/call_guard.h"
#include "obcore/obcore.h"
#include "stratix/host/offscreen.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace stratix {

namespace {

// The client size of the host's active viewer's window, both sides >= 1.
HRESULT ActiveViewerSize(IHostViewerWindows* host, const char* operation, LONG& width,
                         LONG& height) {
  ComPtr<IHostViewer> viewer;
  if (FAILED(host->GetActiveViewer(viewer.put())) || !viewer)
    return Refuse(E_FAIL, kUtilsCalls, operation, "host has no active viewer");
  LONG window = 0;
  if (FAILED(host->GetViewerWindow(viewer.get(), &window)))
    return Refuse(E_FAIL, kUtilsCalls, operation, "active viewer has no window");
  RECT rect{};
  if (!GetClientRect(HwndFromLong(window), &rect))
    return Refuse(E_FAIL, kUtilsCalls, operation, "window has no client area", window);
  const std::int64_t w = std::int64_t(rect.right) - rect.left;
  const std::int64_t h = std::int64_t(rect.bottom) - rect.top;
  if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX)
    return Refuse(E_FAIL, kUtilsCalls, operation, "window's client area is empty",
                  {double(w), double(h)});
  width = LONG(w);
  height = LONG(h);
  return S_OK;
}

struct CFree {
  void operator()(void* block) const { std::free(block); }
};

// Takes the caller's pixel-store and read-buffer state and gives it back.
class PixelReadState {
 public:
  PixelReadState() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_PIXEL_MODE_BIT);
  }
  ~PixelReadState() {
    glPopAttrib();
    glPopClientAttrib();
  }
  PixelReadState(const PixelReadState&) = delete;
  PixelReadState& operator=(const PixelReadState&) = delete;
};

}  // namespace

HRESULT SceneAnimationUtils::CaptureViewBitmap(IHostViewerWindows* host, BITMAPINFO** info,
                                               BYTE** pixels) {
  constexpr const char* kOperation = "CaptureViewBitmap";
  if (!host) return Refuse(E_INVALIDARG, kUtilsCalls, kOperation, "host is null");
  if (!info || !pixels) return Refuse(E_POINTER, kUtilsCalls, kOperation, "out-argument is null");
  *info = nullptr;
  *pixels = nullptr;
  return GuardCall([&] {
    LONG width = 0, height = 0;
    HRESULT hr = ActiveViewerSize(host, kOperation, width, height);
    if (FAILED(hr)) return hr;
    ComPtr<IOffScreenRenderer> renderer;
    if (FAILED(ObCreate(CLSID_OffScreenRenderer, renderer))) return E_FAIL;
    hr = renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, width, height);
    if (FAILED(hr)) return hr;
    // The renderer fills both out-arguments, or neither.
    return renderer->GetBitmap(pixels, info);
  });
}

HRESULT SceneAnimationUtils::ReadViewPixels(IHostViewerWindows* host, BITMAPINFO** info,
                                            BYTE** pixels) {
  constexpr const char* kOperation = "ReadViewPixels";
  if (!host) return Refuse(E_INVALIDARG, kUtilsCalls, kOperation, "host is null");
  if (!info || !pixels) return Refuse(E_POINTER, kUtilsCalls, kOperation, "out-argument is null");
  return GuardCall([&] {
    LONG width = 0, height = 0;
    const HRESULT hr = ActiveViewerSize(host, kOperation, width, height);
    if (FAILED(hr)) return hr;
    if (!glGetString(GL_VERSION))
      return Refuse(E_FAIL, kUtilsCalls, kOperation, "no OpenGL context is current");
    // Rows of 3 bytes a pixel, padded to 4 bytes as the pack alignment below has them.
    const std::uint64_t rowSize = BitmapRowSize24(width);
    const std::uint64_t imageSize = rowSize * std::uint64_t(height);
    if (imageSize > UINT32_MAX) return E_OUTOFMEMORY;  // more than biSizeImage can say
    std::unique_ptr<BITMAPINFO, CFree> header(static_cast<BITMAPINFO*>(std::malloc(sizeof(BITMAPINFO))));
    if (!header) return E_OUTOFMEMORY;
    std::unique_ptr<BYTE, CFree> block(static_cast<BYTE*>(std::calloc(std::size_t(imageSize), 1)));
    if (!block) return E_OUTOFMEMORY;

    // Errors the caller left pending would read as this read's.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    {
      const PixelReadState keep;
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      glPixelStorei(GL_PACK_ROW_LENGTH, 0);
      glPixelStorei(GL_PACK_SKIP_ROWS, 0);
      glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
      glFlush();
      glReadBuffer(GL_FRONT);
      glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, block.get());
    }
    if (glGetError() != GL_NO_ERROR)
      return Refuse(E_FAIL, kUtilsCalls, kOperation, "the front buffer cannot be read");

    // Rows come bottom first, as a bitmap with a positive height keeps them; each pixel
    // turns from RGB into the bitmap's BGR.
    for (LONG y = 0; y < height; ++y) {
      BYTE* p = block.get() + std::size_t(y) * std::size_t(rowSize);
      for (LONG x = 0; x < width; ++x, p += 3) std::swap(p[0], p[2]);
    }
    *header = BITMAPINFO{BitmapHeader24(width, height, DWORD(imageSize)), {}};
    *pixels = block.release();
    *info = header.release();
    return S_OK;
  });
}

}  // namespace stratix
