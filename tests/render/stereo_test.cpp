// Stereo pairs drawn through the camera's stereo frustums. Each eye is moved sideways by
// sep = D t 0.03 s (t = tan(fovy / 2), s the eye separation), so with parallel view axes
// (parallax 10) an object at the target shifts by 0.03 s / aspect of the half-width in
// normalised device units, opposite to its eye; with parallax 0 the axes meet at the
// target and the shift there is 0.
#include "render_support.h"

#include <cmath>

namespace render_test {
namespace {

constexpr double kSeparation = 20;

class StereoPair : public RenderScene {
 protected:
  // A post of the colour at the camera's target, 100 units ahead.
  void AddPost(vistaro::Rgb colour) const { AddBox(u"post", {-3, -3, -3, 3, 3, 3}, colour); }
  void Stereo(LONG mode, LONG format, double parallax) const {
    ComPtr<ICamera3> camera = Camera();
    ComPtr<IStereoCamera> stereo = camera.query<IStereoCamera>();
    ASSERT_TRUE(stereo);
    ASSERT_EQ(camera->SetStereoMode(mode), S_OK);
    ASSERT_EQ(stereo->SetStereoFormat(format), S_OK);
    ASSERT_EQ(stereo->SetEyeSeparation(kSeparation), S_OK);
    ASSERT_EQ(stereo->SetStereoParallax(parallax), S_OK);
    // The right direction is computed when the up direction is set in stereo mode.
    Look({0, -100, 0}, {0, 0, 0});
  }
};

bool Reddish(Rgb8 c) { return c.r > 128 && c.g < 128; }

// Side by side (mode 2, format 3): the left eye in the left half (0, 0, W / 2 - 5, H), the
// right eye in the right half from W / 2 + 5; each half's picture is half size (the
// camera scales by 0.5), so a shift of n device units is n (W / 2 - 5) / 2 pixels.
struct SideBySide {
  double parallax;
  double disparity;  // of the post's centre between the left and the right half, pixels
};
void PrintTo(const SideBySide& c, std::ostream* os) { *os << "parallax " << c.parallax; }

class SideBySidePair : public StereoPair, public ::testing::WithParamInterface<SideBySide> {};

TEST_P(SideBySidePair, HalvesDifferByTheExpectedParallax) {
  AddPost({255, 0, 0});
  Stereo(2, 3, GetParam().parallax);
  const Picture picture = Draw();
  const int half = kSurfaceWidth / 2 - 5;
  const double left = picture.MeanX(0, half, Reddish);
  const double right = picture.MeanX(kSurfaceWidth / 2 + 5, kSurfaceWidth, Reddish) -
                       (kSurfaceWidth / 2 + 5);
  ASSERT_FALSE(std::isnan(left));
  ASSERT_FALSE(std::isnan(right));
  EXPECT_NEAR(left - right, GetParam().disparity, 1.0);
  // The gap between the halves keeps the background.
  for (int y = 0; y < kSurfaceHeight; ++y)
    ASSERT_EQ(picture.At(kSurfaceWidth / 2, y), kWhite) << y;
}

constexpr double kAspect = double(kSurfaceWidth) / kSurfaceHeight;
constexpr double kHalfWidth = kSurfaceWidth / 2 - 5;
INSTANTIATE_TEST_SUITE_P(
    Camera, SideBySidePair,
    ::testing::Values(SideBySide{10, 2 * 0.03 * kSeparation / kAspect * kHalfWidth / 2},
                      SideBySide{0, 0}),
    [](const auto& info) { return "parallax_" + std::to_string(int(info.param.parallax)); });

// On the whole viewport without stereo buffers the pair is a red-cyan anaglyph: the left
// eye writes red only, the right eye green and blue; a white post thus shows its red
// image to the right of its cyan one by 2 * 0.03 s / aspect * W / 2 pixels.
TEST_F(StereoPair, AnaglyphPutsTheLeftEyeInRedAndTheRightInCyan) {
  graph->SetBackgroundColor(0, 0, 0);
  AddPost({255, 255, 255});
  Stereo(2, 1, 10);
  const Picture picture = Draw();
  const double red = picture.MeanX(0, kSurfaceWidth, [](Rgb8 c) { return c.r > 128; });
  const double cyan = picture.MeanX(0, kSurfaceWidth, [](Rgb8 c) { return c.g > 128 && c.b > 128; });
  ASSERT_FALSE(std::isnan(red));
  ASSERT_FALSE(std::isnan(cyan));
  EXPECT_NEAR(red - cyan, 2 * 0.03 * kSeparation / kAspect * kSurfaceWidth / 2, 1.0);
}

TEST_F(StereoPair, DrawingKeepsTheCamerasEye) {
  AddPost({255, 0, 0});
  Stereo(2, 3, 10);
  ComPtr<IStereoCamera> stereo = Camera().query<IStereoCamera>();
  ASSERT_EQ(stereo->SetStereoEye(2), S_OK);
  Draw();
  LONG eye = 0;
  ASSERT_EQ(stereo->GetStereoEye(&eye), S_OK);
  EXPECT_EQ(eye, 2);
}

}  // namespace
}  // namespace render_test
