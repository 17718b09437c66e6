// What the camera GL tests share beyond tests/support: one headless context for the test
// program, a fixture with its own registry directory and a camera from the class factory,
// and readers of the OpenGL state.
#pragma once

#include "platform/com.h"
#include "stratix/host/geometry.h"
#include "stratix/interfaces/camera.h"
#include "support/camera_factory.h"
#include "support/camera_readers.h"
#include "support/camera_settings.h"
#include "support/geometry.h"
#include "support/matrices.h"

#include <gtest/gtest.h>

#include <array>

namespace camera_gl_test {

// The pbuffer the tests draw into.
inline constexpr int kSurfaceWidth = 64;
inline constexpr int kSurfaceHeight = 48;

// Registers the environment that owns the headless context (from main).
void AddGlEnvironment();

// Matrices from their textbook formulas.
using test_support::AllFinite;
using test_support::Frustum;
using test_support::Identity;
using test_support::LookAt;
using test_support::Matrix;
using test_support::Multiply;
using test_support::Ortho;
using test_support::Perspective;
using test_support::Scaling;
using test_support::ToText;
using test_support::Translation;
// A matrix no camera operation produces, to show that a matrix was left alone.
Matrix Sentinel();

using ViewportBox = std::array<int, 4>;

// The OpenGL state the camera sets, read back from OpenGL.
Matrix ProjectionMatrix();
Matrix ModelViewMatrix();
ViewportBox Viewport();
int MatrixMode();

// Loads m into the given matrix of the fixed-function stack, leaving that mode current.
void LoadMatrix(int mode, const Matrix& m);

// Every element within tolerance * max(1, largest element of `expected`); OpenGL keeps
// matrices in single precision.
::testing::AssertionResult MatricesNear(const Matrix& expected, const Matrix& actual,
                                        double tolerance = 2e-6);

// Sentinel matrices, viewport and matrix mode, to show that a call touched nothing.
struct GlSnapshot {
  Matrix projection;
  Matrix modelView;
  ViewportBox viewport;
  int matrixMode;
};
GlSnapshot SetSentinelState();
::testing::AssertionResult StateUnchanged(const GlSnapshot& before);

// Settings under the camera's registry key, written before a camera is made.
using test_support::kMaximumNearSetting;
using test_support::kRatioSetting;
using test_support::WriteCameraSetting;

using test_support::NewCamera;

// A fresh registry directory (STRATIX_REGISTRY_DIR) and a camera per test; the OpenGL
// matrices and the viewport are reset before each test.
class GlCameraTest : public test_support::RegistryTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A camera made after the registry settings of the test were written.
  ComPtr<ICamera3> camera;
};

using test_support::BoxOf;
using test_support::MakeEnvelope;
using test_support::MakePoint;
using test_support::MakeVector;

// Observer, target and up direction set through the interface.
void PlaceCamera(ICamera3* camera, const WKSPointZ& observer, const WKSPointZ& target,
                 const WKSPointZ& up);

}  // namespace camera_gl_test
