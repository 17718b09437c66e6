/*
 * Sets up a scene with a viewer, aims its camera, draws it into the current GL context and reads
 * the pixels back for the tests to examine. SetUp has to run first, since the other scene helpers
 * use the builder, graph and viewer it prepares. Draw then passes the viewer to the renderer and
 * copies the result into a Picture, whose rows count from the bottom as OpenGL's do. Keyframe
 * helpers change layer or scene properties between draws.
 */
#include "render_support.h"

#include "support/borrowed_variant.h"
#include "support/gl_context.h"

#include "stratix/interfaces/classes.h"

#include <GL/gl.h>

#include <cmath>
#include <ostream>

namespace render_test {


void AddContextEnvironment() { test_support::AddGlContextEnvironment(kSurfaceWidth, kSurfaceHeight); }

void PrintTo(const Rgb8& c, std::ostream* os) {
  *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

::testing::AssertionResult ColorNear(const Rgb8& expected, const Rgb8& actual, int tolerance) {
  // Each channel is judged alone and the limit is inclusive: 128 within 2 accepts 126 to 130.
  if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
      std::abs(expected.b - actual.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << ::testing::PrintToString(expected) << " within " << tolerance
         << ", got " << ::testing::PrintToString(actual);
}

// Rows are packed without padding, three bytes a pixel: in a picture 128 wide, (2, 1) starts at
// byte (128 + 2) * 3 = 390. There is no range check, so x and y must lie inside the picture.
Rgb8 Picture::At(int x, int y) const {
  const std::size_t at = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3;
  return {rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

// Averages the centres of the matching pixels over all rows and the columns [x0, x1). Matches in
// columns 10 and 11 of one row give (10.5 + 11.5) / 2 = 11.
double Picture::MeanX(int x0, int x1, const std::function<bool(Rgb8)>& match) const {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = x0; x < x1; ++x)
      if (match(At(x, y))) {
        sum += x + 0.5;
        ++count;
      }
  // NaN compares false with everything, so a range check on the mean fails when nothing matched.
  return count ? sum / count : NAN;
}

// Row 0 is the bottom, so the search starts at the highest y; -1 means no match in the column.
int Picture::TopRow(int x, const std::function<bool(Rgb8)>& match) const {
  for (int y = height_ - 1; y >= 0; --y)
    if (match(At(x, y))) return y;
  return -1;
}

Picture ReadPicture(int width, int height) {
  std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
  glFinish();
  // The default alignment of 4 would pad a 37-pixel row from 111 to 112 bytes and write past the
  // tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return Picture(width, height, std::move(rgb));
}

void RenderScene::SetUp() {
  ASSERT_TRUE(build);
  ASSERT_EQ(build.scene()->GetSceneGraph(graph.put()), S_OK);
  graph->SetBackgroundColor(1, 1, 1);
  // With contrast 0 the ambient share is everything, so faces show their exact colour whatever
  // their direction.
  graph->SetSunContrast(0);
  viewer = build.Viewer(u"Main");
  ASSERT_TRUE(viewer);
}

ComPtr<ICamera3> RenderScene::Camera() const {
  ComPtr<ICamera> camera;
  viewer->GetCamera(camera.put());
  return camera.query<ICamera3>();
}

// A failed ASSERT leaves only this helper; the calling test carries on with the failure recorded.
void RenderScene::Look(WKSPointZ observer, WKSPointZ target, WKSPointZ up) const {
  ComPtr<ICamera3> camera = Camera();
  ASSERT_TRUE(camera);
  ASSERT_EQ(camera->SetObserver(test_support::MakePoint(observer).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(test_support::MakePoint(target).get()), S_OK);
  ASSERT_EQ(camera->SetUpDirection(test_support::MakeVector(up.X, up.Y, up.Z).get()), S_OK);
}

ComPtr<IHostLayer> RenderScene::AddBox(const char16_t* name, const BoundingBox& box,
                                       vistaro::Rgb color) const {
  ComPtr<IHostLayer> layer;
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(vistaro::AddBoxLayer(build.scene(), nullptr, name, box, color, layer.put()), S_OK);
  return layer;
}

Picture RenderScene::Draw(int width, int height, const vantacore::RenderOptions& options,
                          vantacore::FrameStats* stats) const {
  EXPECT_EQ(vistaro::DrawViewer(viewer.get(), width, height, options, stats), S_OK);
  // Reads the context's lower-left corner at the size just drawn, before another draw can replace
  // it.
  return ReadPicture(width, height);
}

void RenderScene::ApplyLayerKeyframe(IHostLayer* layer,
                                     const std::function<void(IKeyframe*)>& edit) const {
  ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_LayerKeyframe);
  ASSERT_TRUE(keyframe);
  edit(keyframe.get());
  ASSERT_EQ(keyframe->ApplyToObject(build.scene(), test_support::ObjectArg(layer)), S_OK);
}

void RenderScene::ApplySceneKeyframe(const std::function<void(IKeyframe*)>& edit) const {
  ComPtr<IKeyframe> keyframe = ObCreate<IKeyframe>(CLSID_SceneKeyframe);
  ASSERT_TRUE(keyframe);
  // A new scene keyframe carries a white background, contrast 50 and exaggeration 1;
  // only what edit activates is applied.
  for (LONG i = 0; i < 5; ++i) keyframe->SetPropertyActive(i, VARIANT_FALSE);
  // Runs after the loop has switched the properties off, so what edit activates stays active.
  edit(keyframe.get());
  ASSERT_EQ(keyframe->ApplyToObject(build.scene(), test_support::ObjectArg(build.scene())), S_OK);
}

}  // namespace render_test
