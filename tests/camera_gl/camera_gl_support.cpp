/*
 * Reads the fixed-function OpenGL state back, compares it with expected values, and gives each
 * test a reset state and a new camera. Tests check what the camera loaded with the glGet wrappers
 * and MatricesNear; where a call must change nothing, SetSentinelState takes a snapshot and
 * StateUnchanged compares against it. The GL calls act on whichever context is current, so
 * AddGlEnvironment has to run before the tests start.
 */
#include "camera_gl_support.h"

#include "support/gl_context.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace camera_gl_test {

namespace {

Matrix ReadMatrix(GLenum which) {
  Matrix m{};
  glGetDoublev(which, m.data());
  return m;
}

double LargestMagnitude(const Matrix& m) {
  // Starting at 1 keeps the limit from shrinking to nothing for small matrices.
  double largest = 1;
  for (double v : m) largest = std::fmax(largest, std::fabs(v));
  return largest;
}

}  // namespace

void AddGlEnvironment() { test_support::AddGlContextEnvironment(kSurfaceWidth, kSurfaceHeight); }

Matrix ProjectionMatrix() { return ReadMatrix(GL_PROJECTION_MATRIX); }
Matrix ModelViewMatrix() { return ReadMatrix(GL_MODELVIEW_MATRIX); }

ViewportBox Viewport() {
  ViewportBox v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

int MatrixMode() {
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  return mode;
}

void LoadMatrix(int mode, const Matrix& m) {
  glMatrixMode(mode);
  glLoadMatrixd(m.data());
}

::testing::AssertionResult MatricesNear(const Matrix& expected, const Matrix& actual,
                                        double tolerance) {
  const double limit = tolerance * LargestMagnitude(expected);
  for (int i = 0; i < 16; ++i) {
    // Written as a negated <= so that a NaN element fails; a plain > would let it pass.
    if (!(std::fabs(expected[i] - actual[i]) <= limit)) {
      return ::testing::AssertionFailure()
             << "element " << i << " (row " << i % 4 << ", column " << i / 4 << ") differs\n"
             << "expected " << ToText(expected) << "\nactual   " << ToText(actual);
    }
  }
  return ::testing::AssertionSuccess();
}

Matrix Sentinel() {
  Matrix m{};
  // Multiples of 0.25 (0.25, -0.5, -1.25, 1, ...) survive storage in single precision unchanged.
  for (int i = 0; i < 16; ++i) m[i] = 0.25 * (i + 1) - (i % 3);
  return m;
}

GlSnapshot SetSentinelState() {
  LoadMatrix(GL_PROJECTION, Sentinel());
  LoadMatrix(GL_MODELVIEW, Multiply(Sentinel(), Sentinel()));
  glViewport(3, 4, 17, 19);
  // Comes last, since LoadMatrix changes the mode. GL_TEXTURE is neither stack loaded above, so a
  // call that switches to one of those shows.
  glMatrixMode(GL_TEXTURE);
  return {ProjectionMatrix(), ModelViewMatrix(), Viewport(), MatrixMode()};
}

::testing::AssertionResult StateUnchanged(const GlSnapshot& before) {
  if (MatrixMode() != before.matrixMode)
    return ::testing::AssertionFailure() << "matrix mode changed to 0x" << std::hex
                                         << MatrixMode();
  if (Viewport() != before.viewport) return ::testing::AssertionFailure() << "viewport changed";
  if (ProjectionMatrix() != before.projection)
    return ::testing::AssertionFailure() << "projection changed: " << ToText(ProjectionMatrix());
  if (ModelViewMatrix() != before.modelView)
    return ::testing::AssertionFailure() << "model-view changed: " << ToText(ModelViewMatrix());
  return ::testing::AssertionSuccess();
}

void GlCameraTest::SetUp() {
  RegistryTest::SetUp();
  // A failed ASSERT in the base SetUp returns only from that function, so it has to be checked
  // here.
  if (HasFatalFailure()) return;
  LoadMatrix(GL_MODELVIEW, Identity());
  LoadMatrix(GL_PROJECTION, Identity());
  glViewport(0, 0, kSurfaceWidth, kSurfaceHeight);
  camera = NewCamera();
  ASSERT_TRUE(camera);
}

void GlCameraTest::TearDown() {
  camera = nullptr;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  RegistryTest::TearDown();
}

void PlaceCamera(ICamera3* camera, const WKSPointZ& observer, const WKSPointZ& target,
                 const WKSPointZ& up) {
  ASSERT_EQ(camera->SetObserver(MakePoint(observer).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(target).get()), S_OK);
  ASSERT_EQ(camera->SetUpDirection(MakeVector(up.X, up.Y, up.Z).get()), S_OK);
}

}  // namespace camera_gl_test
