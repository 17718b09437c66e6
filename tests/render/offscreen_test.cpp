// The viewer core's off-screen renderer, made by class identifier as the library makes it:
// render mode 3 draws the scene's active viewer into a pbuffer of the size given, and the
// picture comes out as a bottom-up 24-bit bitmap in blocks the caller frees with
// CoTaskMemFree; the host's own context stays current and untouched. PNG files of it
// have the top row first.
#include "render_support.h"

#include "support/scratch_dir.h"
#include "vantacore/png.h"

#include "platform/kernel.h"
#include "stratix/host/offscreen.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <png.h>

#include <memory>

namespace render_test {
namespace {

struct TaskMemory {
  void operator()(void* block) const { CoTaskMemFree(block); }
};

struct Bitmap {
  std::unique_ptr<BITMAPINFO, TaskMemory> info;
  std::unique_ptr<BYTE, TaskMemory> pixels;
  // x from the left, y from the bottom: blue, green, red.
  Rgb8 At(int x, int y) const {
    const std::size_t row = (std::size_t(info->bmiHeader.biWidth) * 3 + 3) & ~std::size_t(3);
    const BYTE* p = pixels.get() + std::size_t(y) * row + std::size_t(x) * 3;
    return {p[2], p[1], p[0]};
  }
};

class OffScreen : public RenderScene {
 protected:
  void SetUp() override {
    RenderScene::SetUp();
    graph->SetBackgroundColor(0, 0, 1);
    // A red wall above the horizon: the upper half of the view.
    AddBox(u"wall", {-400, -5, 1, 400, 5, 400}, {255, 0, 0});
    Look({0, -100, 0}, {0, 0, 0});
    renderer = ObCreate<IOffScreenRenderer>(CLSID_OffScreenRenderer);
    ASSERT_TRUE(renderer);
  }
  void Activate() const {
    ComPtr<IHostViewerWindows> windows = com_query<IHostViewerWindows>(build.scene());
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->SetActiveViewer(viewer.get()), S_OK);
  }
  HRESULT Capture(Bitmap* bitmap) const {
    BYTE* pixels = nullptr;
    BITMAPINFO* info = nullptr;
    const HRESULT hr = renderer->GetBitmap(&pixels, &info);
    bitmap->info.reset(info);
    bitmap->pixels.reset(pixels);
    return hr;
  }

  ComPtr<IOffScreenRenderer> renderer;
};

TEST_F(OffScreen, DrawsTheActiveViewerBottomRowFirst) {
  Activate();
  ASSERT_EQ(renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, 37, 20), S_OK);
  Bitmap bitmap;
  ASSERT_EQ(Capture(&bitmap), S_OK);
  const BITMAPINFOHEADER& header = bitmap.info->bmiHeader;
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 37);
  EXPECT_EQ(header.biHeight, 20);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, BI_RGB);
  EXPECT_EQ(header.biSizeImage, 112u * 20u);  // 37 * 3 = 111 bytes, padded to 112
  EXPECT_EQ(bitmap.At(18, 0), (Rgb8{0, 0, 255}));
  EXPECT_EQ(bitmap.At(18, 19), kRed);
  EXPECT_EQ(bitmap.At(36, 19), kRed);
}

TEST_F(OffScreen, LeavesTheHostsContextCurrentAndItsPictureAlone) {
  Activate();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const EGLContext host = eglGetCurrentContext();
  ASSERT_EQ(renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, 16, 16), S_OK);
  Bitmap bitmap;
  ASSERT_EQ(Capture(&bitmap), S_OK);
  EXPECT_EQ(eglGetCurrentContext(), host);
  EXPECT_EQ(ReadPicture(4, 4).At(2, 2), (Rgb8{0, 255, 0}));
  renderer = nullptr;  // its pbuffer goes; the host's context must survive that
  EXPECT_EQ(eglGetCurrentContext(), host);
  EXPECT_EQ(ReadPicture(4, 4).At(2, 2), (Rgb8{0, 255, 0}));
}

TEST_F(OffScreen, RefusesOtherModesAndSizes) {
  EXPECT_EQ(renderer->SetRendererSize(2, 10, 10), E_INVALIDARG);
  EXPECT_EQ(renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, 0, 10), E_INVALIDARG);
  EXPECT_EQ(renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, 10, -1), E_INVALIDARG);
  EXPECT_EQ(renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, 9000, 10), E_INVALIDARG);
}

TEST_F(OffScreen, HandsOutNothingWithoutSizeOrActiveViewer) {
  Bitmap bitmap;
  Activate();
  EXPECT_EQ(Capture(&bitmap), E_FAIL);  // no size yet
  EXPECT_FALSE(bitmap.info);
  EXPECT_FALSE(bitmap.pixels);
  ComPtr<IHostViewerWindows> windows = com_query<IHostViewerWindows>(build.scene());
  ASSERT_EQ(windows->SetActiveViewer(nullptr), S_OK);
  ASSERT_EQ(renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, 8, 8), S_OK);
  EXPECT_EQ(Capture(&bitmap), E_FAIL);
  EXPECT_FALSE(bitmap.pixels);
  BITMAPINFO* info = nullptr;
  EXPECT_EQ(renderer->GetBitmap(nullptr, &info), E_POINTER);
}

TEST_F(OffScreen, SceneThatGoesTakesItsActiveViewerWithIt) {
  {
    vistaro::SceneBuilder other;
    ComPtr<IHostViewer> otherViewer = other.Viewer(u"Other");
    ComPtr<IHostViewerWindows> windows = com_query<IHostViewerWindows>(other.scene());
    ASSERT_EQ(windows->SetActiveViewer(otherViewer.get()), S_OK);
    // A viewer of another scene is not this scene's to activate.
    ComPtr<IHostViewerWindows> mine = com_query<IHostViewerWindows>(build.scene());
    EXPECT_EQ(mine->SetActiveViewer(otherViewer.get()), E_INVALIDARG);
  }
  ASSERT_EQ(renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, 8, 8), S_OK);
  Bitmap bitmap;
  EXPECT_EQ(Capture(&bitmap), E_FAIL);
}

// libpng's simplified reader: RGB rows, top row first.
std::vector<std::uint8_t> ReadPng(const std::string& path, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  *width = int(image.width);
  *height = int(image.height);
  return rgb;
}

TEST_F(OffScreen, PngHasTheTopRowFirst) {
  test_support::ScratchDir dir("render-png");
  ASSERT_TRUE(dir.ok());
  Activate();
  ASSERT_EQ(renderer->SetRendererSize(zephraOffScreenRenderActiveViewer, 21, 10), S_OK);
  Bitmap bitmap;
  ASSERT_EQ(Capture(&bitmap), S_OK);
  const std::string path = (dir.path() / "view.png").string();
  ASSERT_EQ(vantacore::WritePng(path.c_str(), bitmap.info.get(), bitmap.pixels.get()), S_OK);
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = ReadPng(path, &width, &height);
  ASSERT_EQ(width, 21);
  ASSERT_EQ(height, 10);
  const auto at = [&](int x, int row) {
    const std::size_t i = (std::size_t(row) * 21 + std::size_t(x)) * 3;
    return Rgb8{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(10, 0), kRed);               // top
  EXPECT_EQ(at(10, 9), (Rgb8{0, 0, 255}));  // bottom
}

TEST(Png, RefusesBitmapsItCannotWrite) {
  BITMAPINFO info{};
  info.bmiHeader = {40, 4, 4, 1, 32, BI_RGB, 64, 0, 0, 0, 0};
  BYTE pixels[64] = {};
  EXPECT_EQ(vantacore::WritePng("/nonexistent/x.png", &info, pixels), E_INVALIDARG);  // 32-bit
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biSizeImage = 47;  // rows of 12 bytes need 48
  EXPECT_EQ(vantacore::WritePng("/nonexistent/x.png", &info, pixels), E_INVALIDARG);
  info.bmiHeader.biSizeImage = 48;
  EXPECT_EQ(vantacore::WritePng("/nonexistent/x.png", &info, pixels), STG_E_WRITEFAULT);
  EXPECT_EQ(vantacore::WritePng(nullptr, &info, pixels), E_POINTER);
}

}  // namespace
}  // namespace render_test
