// A viewer's picture, captured as a host asks for it: off screen through the viewer core's
// renderer at the size of the active viewer's window, or read back from the front buffer of
// the current context. The scene: a white background above which a red wall fills the
// upper half of the view, over a blue floor.
#include "recording_renderer.h"
#include "utils_support.h"

#include "support/test_object.h"
#include "vantacore/headless_context.h"
#include "vistaro/draw.h"

#include "platform/kernel.h"

#include <EGL/egl.h>
#include <GL/gl.h>

#include <cstdlib>
#include <memory>

namespace utils_test {
namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
void PrintTo(const Rgb& c, std::ostream* os) { *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }
constexpr Rgb kRedWall{255, 0, 0};
constexpr Rgb kBlueFloor{0, 0, 255};

// Bytes in one row of a 24-bit bitmap, padded up to a multiple of four: 37 pixels take 111 bytes,
// and (111 + 3) with the two low bits cleared is 112.
std::size_t RowSize(LONG width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }

// x from the left, y from the bottom, in a 24-bit bottom-up bitmap (blue, green, red).
Rgb BitmapPixel(const BITMAPINFO* info, const BYTE* pixels, int x, int y) {
  // Row 0 is the bottom of the picture, so y counts rows upwards. The stride is the padded one: in
  // a picture 37 wide, pixel (36, 19) starts at 19 * 112 + 36 * 3 = 2236.
  const BYTE* p = pixels + std::size_t(y) * RowSize(info->bmiHeader.biWidth) + std::size_t(x) * 3;
  return {p[2], p[1], p[0]};
}

// The header checks use EXPECT, so one call reports each wrong field. The expected image size
// comes from RowSize, which makes it the padded size and not width * height * 3.
void ExpectHeader(const BITMAPINFO* info, LONG width, LONG height) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, width);
  EXPECT_EQ(h.biHeight, height);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biSizeImage, RowSize(width) * std::size_t(height));
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biYPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(h.biClrImportant, 0u);
}

class Capture : public test_support::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    ASSERT_EQ(build.scene()->GetSceneGraph(graph.put()), S_OK);
    graph->SetBackgroundColor(1, 1, 1);
    // The pixel tests compare exact colours, so the sun is given no contrast to shade the boxes
    // with.
    graph->SetSunContrast(0);
    ComPtr<IHostLayer> layer;
    // The wall starts at z = 1, the height of the camera set below, so its lower edge lies on the
    // horizon. Moving either one shifts the border between red and blue and breaks the tests that
    // expect red in the top row.
    ASSERT_EQ(vistaro::AddBoxLayer(build.scene(), nullptr, u"wall", {-400, -5, 1, 400, 5, 400},
                                   {255, 0, 0}, layer.put()),
              S_OK);
    ASSERT_EQ(vistaro::AddBoxLayer(build.scene(), nullptr, u"floor", {-400, -400, -2, 400, 400, 0},
                                   {0, 0, 255}, layer.put()),
              S_OK);
    viewer = build.Viewer(u"Main");
    ASSERT_TRUE(viewer);
    ComPtr<ICamera> camera;
    ASSERT_EQ(viewer->GetCamera(camera.put()), S_OK);
    // Observer and target share the height 1 and differ in y alone: a level view along +y, over
    // the floor at z = 0 and towards the wall's near face at y = -5.
    ASSERT_EQ(camera->SetObserver(test_support::MakePoint(0, -100, 1).get()), S_OK);
    ASSERT_EQ(camera->SetTarget(test_support::MakePoint(0, 0, 1).get()), S_OK);
    ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
    windows = com_query<IHostViewerWindows>(build.scene());
    // The capture calls are given the windows interface and no viewer, so they find the picture's
    // source through the active viewer set here.
    ASSERT_EQ(windows->SetActiveViewer(viewer.get()), S_OK);
    utils = Utils();
    ASSERT_TRUE(utils);
  }
  // An ASSERT in a helper leaves the helper alone: when the size cannot be set, the failure is
  // recorded but the calling test runs on.
  void SetWindow(LONG width, LONG height) const {
    ASSERT_EQ(vistaro::SetViewerWindowSize(viewer.get(), width, height), S_OK);
  }

  vistaro::SceneBuilder build;
  ComPtr<IHostSceneGraph> graph;
  ComPtr<IHostViewer> viewer;
  ComPtr<IHostViewerWindows> windows;
  ComPtr<IKxAnimationUtilsImplPriv> utils;
};

// ---- Off screen -----------------------------------------------------------------------------

struct TaskMemory {
  void operator()(void* block) const { CoTaskMemFree(block); }
};

TEST_F(Capture, OffScreenPictureIsTheActiveViewerAtItsWindowSize) {
  SetWindow(37, 20);
  BITMAPINFO* info = nullptr;
  BYTE* pixels = nullptr;
  ASSERT_EQ(utils->CaptureViewBitmap(windows.get(), &info, &pixels), S_OK);
  // The blocks are the renderer's: released with CoTaskMemFree.
  std::unique_ptr<BITMAPINFO, TaskMemory> infoBlock(info);
  // Both blocks have their owners before the first ASSERT, which returns from the test when it
  // fails and would otherwise leak them.
  std::unique_ptr<BYTE, TaskMemory> pixelBlock(pixels);
  ASSERT_TRUE(info && pixels);
  ExpectHeader(info, 37, 20);
  // The same size with its numbers written out, so that a mistake in RowSize cannot hide on both
  // sides of the comparison.
  EXPECT_EQ(info->bmiHeader.biSizeImage, 112u * 20u);
  EXPECT_EQ(BitmapPixel(info, pixels, 18, 0), kBlueFloor);
  EXPECT_EQ(BitmapPixel(info, pixels, 18, 19), kRedWall);
  // The last column of the top row: a reader or writer that took rows of 111 bytes instead of 112
  // would be 19 bytes off here.
  EXPECT_EQ(BitmapPixel(info, pixels, 36, 19), kRedWall);
}

TEST_F(Capture, OffScreenRendererIsMadeSizedAskedAndReleasedInThatOrder) {
  SetWindow(10, 5);
  // The journal has to live before the capture starts, because it swaps the class provider and so
  // affects just the renderers created after it.
  RendererJournal journal;
  BITMAPINFO* info = nullptr;
  BYTE* pixels = nullptr;
  ASSERT_EQ(utils->CaptureViewBitmap(windows.get(), &info, &pixels), S_OK);
  CoTaskMemFree(info);
  CoTaskMemFree(pixels);
  // The journal is compared after the call has returned, so "released" in the list also shows that
  // the library keeps no renderer for a later capture.
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"made", "SetRendererSize(3, 10, 5)",
                                                     "GetBitmap", "released"}));
}

// A host whose active viewer's window is a handle no window has.
class UnknownWindowHost final : public test_support::TestObjectOf<IHostViewerWindows> {
 public:
  explicit UnknownWindowHost(ComPtr<IHostViewerWindows> real) : real_(std::move(real)) {}
  HRESULT GetActiveViewer(IHostViewer** viewer) override { return real_->GetActiveViewer(viewer); }
  // Succeeds with a handle, so that the E_FAIL the test expects has to come from the use of the
  // handle and not from this call.
  HRESULT GetViewerWindow(IHostViewer*, LONG* window) override {
    *window = 0x1234;
    return S_OK;
  }
  HRESULT SetActiveViewer(IHostViewer* viewer) override { return real_->SetActiveViewer(viewer); }

 private:
  ComPtr<IHostViewerWindows> real_;
};

struct Window {
  const char* label;
  LONG width, height;
  // When set, the host is an UnknownWindowHost and width and height are not used.
  bool unknown;
};
void PrintTo(const Window& w, std::ostream* os) { *os << w.label; }

class CaptureWithoutWindow : public Capture, public ::testing::WithParamInterface<Window> {
 protected:
  // Gives the fixture's own host after sizing its window, or the wrapper around it whose window
  // handle is unknown.
  ComPtr<IHostViewerWindows> Host() {
    const Window& w = GetParam();
    if (w.unknown) return ComPtr<IHostViewerWindows>::adopt(new UnknownWindowHost(windows));
    SetWindow(w.width, w.height);
    return windows;
  }
};

// Nothing is made, allocated or read; the out-arguments tell nothing.
TEST_P(CaptureWithoutWindow, FailsBeforeAnythingIsMade) {
  ComPtr<IHostViewerWindows> host = Host();
  // Made after the host is ready, so the journal holds nothing but what the capture itself does.
  RendererJournal journal;
  // Made-up addresses that are never followed. They tell an out-argument that was set to null from
  // one that was left alone, which a null start could not.
  BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(std::uintptr_t(0x10));
  BYTE* pixels = reinterpret_cast<BYTE*>(std::uintptr_t(0x20));
  EXPECT_EQ(utils->CaptureViewBitmap(host.get(), &info, &pixels), E_FAIL);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_TRUE(journal.calls.empty());
  // The two calls differ on failure: CaptureViewBitmap has nulled both out-arguments, while
  // ReadViewPixels must leave them as they were. The marks are therefore set again before the
  // second call.
  info = reinterpret_cast<BITMAPINFO*>(std::uintptr_t(0x10));
  pixels = reinterpret_cast<BYTE*>(std::uintptr_t(0x20));
  EXPECT_EQ(utils->ReadViewPixels(host.get(), &info, &pixels), E_FAIL);
  EXPECT_EQ(info, reinterpret_cast<BITMAPINFO*>(std::uintptr_t(0x10)));
  EXPECT_EQ(pixels, reinterpret_cast<BYTE*>(std::uintptr_t(0x20)));
}

// Zero and negative sizes are tried on each side with the other side valid, so a check of one
// dimension alone does not pass. The labels become part of the test names and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Window, CaptureWithoutWindow,
                         ::testing::Values(Window{"zero_width", 0, 10, false},
                                           Window{"zero_height", 10, 0, false},
                                           Window{"negative_width", -5, 10, false},
                                           Window{"negative_height", 10, -1, false},
                                           Window{"unknown_handle", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Three kinds of refusal: a null host is E_INVALIDARG, a null out-argument is E_POINTER, and a
// host without an active viewer is E_FAIL. Each call has one thing wrong, so nothing is fixed
// about which check comes first.
TEST_F(Capture, CaptureNeedsAHostWithAnActiveViewer) {
  BITMAPINFO* info = nullptr;
  BYTE* pixels = nullptr;
  EXPECT_EQ(utils->CaptureViewBitmap(nullptr, &info, &pixels), E_INVALIDARG);
  EXPECT_EQ(utils->ReadViewPixels(nullptr, &info, &pixels), E_INVALIDARG);
  EXPECT_EQ(utils->CaptureViewBitmap(windows.get(), nullptr, &pixels), E_POINTER);
  EXPECT_EQ(utils->ReadViewPixels(windows.get(), &info, nullptr), E_POINTER);
  ASSERT_EQ(windows->SetActiveViewer(nullptr), S_OK);
  EXPECT_EQ(utils->CaptureViewBitmap(windows.get(), &info, &pixels), E_FAIL);
  EXPECT_EQ(utils->ReadViewPixels(windows.get(), &info, &pixels), E_FAIL);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(pixels, nullptr);
}

// ---- From the current context --------------------------------------------------------------

struct CFree {
  // ReadViewPixels hands out blocks of the C heap, unlike CaptureViewBitmap with its task memory.
  // The two deleters must not be exchanged.
  void operator()(void* block) const { std::free(block); }
};

struct Read {
  HRESULT result;
  std::unique_ptr<BITMAPINFO, CFree> info;
  std::unique_ptr<BYTE, CFree> pixels;
};

// Wraps one ReadViewPixels call so that its blocks are freed however the test ends. The pointers
// start as null, so after a failure that leaves them alone the result owns nothing.
Read ReadPixels(IKxAnimationUtilsImplPriv* utils, IHostViewerWindows* host) {
  BITMAPINFO* info = nullptr;
  BYTE* pixels = nullptr;
  Read read{utils->ReadViewPixels(host, &info, &pixels), nullptr, nullptr};
  read.info.reset(info);  // malloc / calloc blocks: released with free
  read.pixels.reset(pixels);
  return read;
}

TEST_F(Capture, FrontBufferReadsAsTheViewersBottomUpBgrPicture) {
  SetWindow(10, 5);
  ASSERT_EQ(vistaro::DrawViewer(viewer.get(), 10, 5), S_OK);
  std::uint8_t drawn[10 * 5 * 3];
  // Packs the rows without padding to fit the array of 150 bytes. With an alignment of 4 the rows
  // would lie 32 bytes apart and the read would run past its end. The alignment is still 1 when
  // the library reads, so its padded rows cannot come from the caller's setting.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 10, 5, GL_RGB, GL_UNSIGNED_BYTE, drawn);
  const Read read = ReadPixels(utils.get(), windows.get());
  ASSERT_EQ(read.result, S_OK);
  ExpectHeader(read.info.get(), 10, 5);
  EXPECT_EQ(read.info->bmiHeader.biSizeImage, 160u);  // rows of 33 bytes rounded down to 32
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) {
      const std::uint8_t* p = drawn + (y * 10 + x) * 3;
      // The reference was read as red, green, blue and the bitmap holds blue, green, red, which
      // BitmapPixel turns round. Both count rows from the bottom, so y needs no flip.
      ASSERT_EQ(BitmapPixel(read.info.get(), read.pixels.get(), x, y), (Rgb{p[0], p[1], p[2]}))
          << x << ", " << y;
    }
  EXPECT_EQ(BitmapPixel(read.info.get(), read.pixels.get(), 5, 0), kBlueFloor);
  EXPECT_EQ(BitmapPixel(read.info.get(), read.pixels.get(), 5, 4), kRedWall);
}

TEST_F(Capture, RowsArePaddedToFourBytes) {
  // Widths 1, 2, 3 and 4 need 1, 2, 3 and 0 bytes of padding, which covers each case; 5 and 37
  // need 1 byte again in longer rows.
  for (LONG width : {1, 2, 3, 4, 5, 37}) {
    SCOPED_TRACE(width);
    SetWindow(width, 3);
    ASSERT_EQ(vistaro::DrawViewer(viewer.get(), width, 3), S_OK);
    const Read read = ReadPixels(utils.get(), windows.get());
    ASSERT_EQ(read.result, S_OK);
    EXPECT_EQ(read.info->bmiHeader.biSizeImage, RowSize(width) * 3);
    // The last pixel of the top row is the one that a wrong stride displaces furthest.
    EXPECT_EQ(BitmapPixel(read.info.get(), read.pixels.get(), width - 1, 2), kRedWall);
  }
  // The smallest picture: one pixel of 3 bytes still takes a row of 4. Only the size is checked,
  // so nothing is drawn first.
  SetWindow(1, 1);
  EXPECT_EQ(ReadPixels(utils.get(), windows.get()).info->bmiHeader.biSizeImage, 4u);
}

TEST_F(Capture, TheCallersPixelStateIsGivenBack) {
  SetWindow(8, 8);
  // Values that a read of the front buffer into plain padded rows cannot work with unchanged, so
  // the library has to set its own and then restore these.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 11);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 2);
  glReadBuffer(GL_BACK);
  ASSERT_EQ(ReadPixels(utils.get(), windows.get()).result, S_OK);
  // The zeros differ from each expected value, so a query that writes nothing cannot pass.
  GLint alignment = 0, rowLength = 0, skipPixels = 0, readBuffer = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
  glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  EXPECT_EQ(alignment, 1);
  EXPECT_EQ(rowLength, 11);
  EXPECT_EQ(skipPixels, 2);
  EXPECT_EQ(readBuffer, GL_BACK);
  // The context is shared between the tests: a row length of 11 or a skip of 2 left behind would
  // displace the rows of later reads.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_FRONT);
}

// A picture larger than a bitmap header can describe cannot be had: E_OUTOFMEMORY, the
// out-arguments as they were.
TEST_F(Capture, PictureTooLargeForItsHeader) {
  // Each side fits its header field, but the image size does not: 120000 bytes a row times 40000
  // rows is 4,800,000,000, above the 4,294,967,295 that the 32-bit biSizeImage can hold.
  SetWindow(40000, 40000);
  BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(std::uintptr_t(0x10));
  BYTE* pixels = reinterpret_cast<BYTE*>(std::uintptr_t(0x20));
  EXPECT_EQ(utils->ReadViewPixels(windows.get(), &info, &pixels), E_OUTOFMEMORY);
  EXPECT_EQ(info, reinterpret_cast<BITMAPINFO*>(std::uintptr_t(0x10)));
  EXPECT_EQ(pixels, reinterpret_cast<BYTE*>(std::uintptr_t(0x20)));
}

TEST_F(Capture, ReadingNeedsACurrentContext) {
  SetWindow(4, 4);
  // Declared outside the block so that the result can be checked once the context is current
  // again.
  Read read{};
  {
    // Has to be made before the context is taken away, since it is what brings it back at the end
    // of the block. Without it the later tests would run with no context.
    vantacore::CurrentContextScope keep;
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    read = ReadPixels(utils.get(), windows.get());
  }
  EXPECT_EQ(read.result, E_FAIL);
  EXPECT_FALSE(read.info);
  EXPECT_FALSE(read.pixels);
  // The same call with the same window now succeeds, so the missing context alone caused the
  // failure.
  EXPECT_EQ(ReadPixels(utils.get(), windows.get()).result, S_OK);  // the context is back
}

}  // namespace
}  // namespace utils_test
