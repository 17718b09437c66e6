// Stereo pairs: the settings, the off-axis frustum and eye offset of each eye, and the
// side-by-side viewport split.
#include "camera_gl_support.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace camera_gl_test {
namespace {

class StereoTest : public GlCameraTest {
 protected:
  void SetUp() override {
    GlCameraTest::SetUp();
    stereo = camera.query<IStereoCamera>();
    ASSERT_TRUE(stereo);
  }
  // Distance D = 100 along +y; the right direction is +x (computed when the up direction
  // is set in a stereo mode).
  void PlaceForStereo(LONG mode) {
    ASSERT_EQ(camera->SetStereoMode(mode), S_OK);
    PlaceCamera(camera.get(), {0, -100, 0}, {0, 0, 0}, {0, 0, 1});
  }
  ComPtr<IStereoCamera> stereo;
};

// The frustum of a reference set-up: fovy 40, near 1, far 1000, aspect 1.5, D = 100.
struct EyeFrustum {
  double shift, halfWidth, halfHeight, separation;
};
EyeFrustum ExpectedFrustum(double separationFactor, double parallax, bool leftEye,
                           double aspect) {
  const double t = std::tan(40 * std::numbers::pi / 360);
  const double sep = 100 * t * 0.03 * separationFactor;
  double shift = (sep * 1 / 100) * ((parallax - 10) / 10);
  if (leftEye) shift = -shift;
  return {shift, t * aspect, t, sep};
}

TEST_F(StereoTest, DefaultsAndStoredValues) {
  LONG value = 0;
  double number = 0;
  EXPECT_EQ(camera->GetStereoMode(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(stereo->GetStereoEye(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(stereo->GetStereoFormat(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(stereo->GetEyeOrder(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(stereo->GetEyeSeparation(&number), S_OK);
  EXPECT_EQ(number, 2.0);
  EXPECT_EQ(stereo->GetStereoParallax(&number), S_OK);
  EXPECT_EQ(number, 10.0);

  // Setters store what they are given, meaningful or not.
  ASSERT_EQ(camera->SetStereoMode(-7), S_OK);
  ASSERT_EQ(stereo->SetStereoEye(42), S_OK);
  ASSERT_EQ(stereo->SetStereoFormat(0), S_OK);
  ASSERT_EQ(stereo->SetEyeOrder(-1), S_OK);
  ASSERT_EQ(stereo->SetEyeSeparation(-3.5), S_OK);
  ASSERT_EQ(stereo->SetStereoParallax(123.25), S_OK);
  camera->GetStereoMode(&value);
  EXPECT_EQ(value, -7);
  stereo->GetStereoEye(&value);
  EXPECT_EQ(value, 42);
  stereo->GetStereoFormat(&value);
  EXPECT_EQ(value, 0);
  stereo->GetEyeOrder(&value);
  EXPECT_EQ(value, -1);
  stereo->GetEyeSeparation(&number);
  EXPECT_EQ(number, -3.5);
  stereo->GetStereoParallax(&number);
  EXPECT_EQ(number, 123.25);
}

TEST_F(StereoTest, GettersRefuseNull) {
  EXPECT_EQ(camera->GetStereoMode(nullptr), E_POINTER);
  EXPECT_EQ(stereo->GetStereoEye(nullptr), E_POINTER);
  EXPECT_EQ(stereo->GetStereoFormat(nullptr), E_POINTER);
  EXPECT_EQ(stereo->GetEyeSeparation(nullptr), E_POINTER);
  EXPECT_EQ(stereo->GetStereoParallax(nullptr), E_POINTER);
  EXPECT_EQ(stereo->GetEyeOrder(nullptr), E_POINTER);
  EXPECT_EQ(stereo->IsStereoSupported(nullptr), E_POINTER);
}

// The pbuffer has no left and right buffers.
TEST_F(StereoTest, PbufferHasNoStereoBuffers) {
  SHORT supported = 77;
  EXPECT_EQ(stereo->IsStereoSupported(&supported), S_OK);
  EXPECT_EQ(supported, 0);
}

TEST_F(StereoTest, MonoUsesThePlainPerspectiveAndNoEyeOffset) {
  PlaceForStereo(1);
  ASSERT_EQ(camera->SetupPerspective(1, 1000, 40, 1.5), S_OK);
  EXPECT_TRUE(MatricesNear(Perspective(40, 1.5, 1, 1000), ProjectionMatrix()));
  ASSERT_EQ(camera->ApplyModelView(), S_OK);
  EXPECT_TRUE(MatricesNear(LookAt({0, -100, 0}, {0, 0, 0}, {0, 0, 1}), ModelViewMatrix()));
}

struct EyeCase {
  const char* name;
  double parallax;
  LONG eye;
};

// The case's name, in the test names and failure messages (not the bytes of the case).
void PrintTo(const EyeCase& c, std::ostream* os) { *os << c.name; }

const EyeCase kEyeCases[] = {
    {"ParallelLeft", 10, 1},   {"ParallelRight", 10, 2},   {"ConvergingLeft", 0, 1},
    {"ConvergingRight", 0, 2}, {"DivergingLeft", 16, 1},   {"DivergingRight", 16, 7},
};

class StereoEyeTable : public StereoTest, public ::testing::WithParamInterface<EyeCase> {};

// Each eye: the shifted frustum, then gluLookAt moved by -/+ sep along the right direction.
TEST_P(StereoEyeTable, FrustumAndEyeOffset) {
  const EyeCase& c = GetParam();
  PlaceForStereo(2);
  ASSERT_EQ(stereo->SetStereoParallax(c.parallax), S_OK);
  ASSERT_EQ(stereo->SetStereoEye(c.eye), S_OK);
  ASSERT_EQ(camera->SetupPerspective(1, 1000, 40, 1.5), S_OK);
  const EyeFrustum e = ExpectedFrustum(2, c.parallax, c.eye == 1, 1.5);
  EXPECT_TRUE(MatricesNear(
      Frustum(e.shift - e.halfWidth, e.shift + e.halfWidth, -e.halfHeight, e.halfHeight, 1, 1000),
      ProjectionMatrix()));
  ASSERT_EQ(camera->ApplyModelView(), S_OK);
  const double offset = c.eye == 1 ? -e.separation : e.separation;
  EXPECT_TRUE(
      MatricesNear(LookAt({offset, -100, 0}, {offset, 0, 0}, {0, 0, 1}), ModelViewMatrix()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StereoEyeTable, ::testing::ValuesIn(kEyeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers of the worked example: t = tan 20, sep = 2.18, frustum +-0.546 x +-0.364,
// and with parallax 0 a shift of +0.0218 for the left eye.
TEST_F(StereoTest, WorkedExampleNumbers) {
  const EyeFrustum parallel = ExpectedFrustum(2, 10, true, 1.5);
  EXPECT_NEAR(parallel.separation, 2.18, 0.005);
  EXPECT_NEAR(parallel.halfWidth, 0.546, 0.0005);
  EXPECT_NEAR(parallel.halfHeight, 0.364, 0.0005);
  EXPECT_NEAR(ExpectedFrustum(2, 0, true, 1.5).shift, 0.0218, 0.00005);
  EXPECT_NEAR(ExpectedFrustum(2, 0, false, 1.5).shift, -0.0218, 0.00005);
  // Frustum matrix element (0, 2) is (r + l) / (r - l) = shift / w.
  PlaceForStereo(2);
  ASSERT_EQ(stereo->SetStereoParallax(0), S_OK);
  ASSERT_EQ(camera->SetupPerspective(1, 1000, 40, 1.5), S_OK);
  EXPECT_NEAR(ProjectionMatrix()[8], 0.0218 / 0.546, 0.001);
}

// The eye offset is computed by the projection call of that eye and used by the next
// ApplyModelView; back in mono it is no longer applied.
TEST_F(StereoTest, EyeOffsetFollowsTheLastProjectionCall) {
  PlaceForStereo(2);
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  ASSERT_EQ(stereo->SetStereoEye(2), S_OK);
  ASSERT_EQ(camera->SetupProjection(MakeEnvelope(-10, -60, -10, 10, 60, 10).get(), nullptr),
            S_OK);
  const double fovy =
      std::atan(600.0 / 1000 * std::tan(55 * 0.008726647)) * 114.591559025;
  const double t = std::tan(fovy * std::numbers::pi / 360);
  const double sep = 100 * t * 0.03 * 2;
  const double n = 40 / 1.01, f = 160 * 1.01, w = t * n * 800 / 600;
  EXPECT_TRUE(MatricesNear(Frustum(-w, w, -t * n, t * n, n, f), ProjectionMatrix()));
  ASSERT_EQ(camera->ApplyModelView(), S_OK);
  EXPECT_TRUE(MatricesNear(LookAt({sep, -100, 0}, {sep, 0, 0}, {0, 0, 1}), ModelViewMatrix()));
  ASSERT_EQ(camera->SetStereoMode(1), S_OK);
  ASSERT_EQ(camera->ApplyModelView(), S_OK);
  EXPECT_TRUE(MatricesNear(LookAt({0, -100, 0}, {0, 0, 0}, {0, 0, 1}), ModelViewMatrix()));
}

struct SplitCase {
  const char* name;
  LONG mode, eye, order;
  LONG width;
  ViewportBox viewport;
};

// The case's name, in the test names and failure messages (not the bytes of the case).
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

// Viewport (7, 9, width, 600); the split ignores the viewport's own x and y.
const SplitCase kSplitCases[] = {
    {"LeftEyeLeftHalf", 2, 1, 1, 801, {0, 0, 395, 600}},
    {"RightEyeRightHalf", 2, 2, 1, 801, {405, 0, 395, 600}},
    {"SwappedLeftEyeRightHalf", 2, 1, 2, 801, {405, 0, 395, 600}},
    {"SwappedRightEyeLeftHalf", 2, 2, 2, 801, {0, 0, 395, 600}},
    {"TooNarrowForTheGap", 2, 2, 1, 6, {8, 0, 0, 600}},
    {"ModeThreeIsNotSplit", 3, 1, 1, 801, {7, 9, 801, 600}},
};

class StereoSplitTable : public StereoTest, public ::testing::WithParamInterface<SplitCase> {};

// Side by side (format 3): halved aspect and a scale by 0.5, then the eye's half.
TEST_P(StereoSplitTable, SideBySide) {
  const SplitCase& c = GetParam();
  PlaceForStereo(c.mode);
  ASSERT_EQ(stereo->SetStereoFormat(3), S_OK);
  ASSERT_EQ(stereo->SetStereoEye(c.eye), S_OK);
  ASSERT_EQ(stereo->SetEyeOrder(c.order), S_OK);
  ASSERT_EQ(camera->SetViewport(7, 9, c.width, 600), S_OK);
  ASSERT_EQ(camera->SetupPerspective(1, 1000, 40, 1.5), S_OK);
  const EyeFrustum e = ExpectedFrustum(2, 10, c.eye == 1, 0.75);
  EXPECT_TRUE(MatricesNear(
      Multiply(Scaling(0.5, 0.5, 0.5), Frustum(e.shift - e.halfWidth, e.shift + e.halfWidth,
                                               -e.halfHeight, e.halfHeight, 1, 1000)),
      ProjectionMatrix()));
  EXPECT_EQ(Viewport(), c.viewport);
}

INSTANTIATE_TEST_SUITE_P(Cases, StereoSplitTable, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The split applies to the orthographic view as well (at the end of SetupProjection).
TEST_F(StereoTest, OrthographicViewIsSplitToo) {
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->SetStereoMode(2), S_OK);
  ASSERT_EQ(stereo->SetStereoFormat(3), S_OK);
  ASSERT_EQ(stereo->SetStereoEye(2), S_OK);
  ASSERT_EQ(camera->SetViewport(0, 0, 801, 600), S_OK);
  ComPtr<IGeoEnvelope> scene = MakeEnvelope(0, 0, 0, 100, 100, 10);
  ASSERT_EQ(camera->ZoomToExtent(scene.get()), S_OK);
  WKSPointZ origin{0, 0, 0};
  ASSERT_EQ(camera->SetupProjection(scene.get(), &origin), S_OK);
  EXPECT_EQ(Viewport(), (ViewportBox{405, 0, 395, 600}));
}

// With no distance there is no separation, and no 0 / 0 in the shift.
TEST_F(StereoTest, NoDistanceGivesNoShift) {
  ASSERT_EQ(camera->SetStereoMode(2), S_OK);
  ASSERT_EQ(stereo->SetStereoParallax(0), S_OK);
  ASSERT_EQ(camera->SetupPerspective(1, 1000, 40, 1.5), S_OK);
  const double t = std::tan(40 * std::numbers::pi / 360);
  EXPECT_TRUE(MatricesNear(Frustum(-t * 1.5, t * 1.5, -t, t, 1, 1000), ProjectionMatrix()));
}

// A field angle of 0 gives a frustum without width, which glFrustum refuses; the
// projection keeps the identity (as gluPerspective does in mono) and raises no error.
TEST_F(StereoTest, FrustumWithoutWidthKeepsTheIdentity) {
  PlaceForStereo(2);
  ASSERT_EQ(camera->SetupPerspective(1, 1000, 0, 1.5), S_OK);
  EXPECT_EQ(ProjectionMatrix(), Identity());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace camera_gl_test
