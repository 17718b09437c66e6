/*
 * Owns the surroundings of the tests: the shared headless context, a scratch registry directory
 * and camera for each test, and helpers that build geometry and read OpenGL state. The environment
 * makes the context once before the first test; the fixture then points the registry at a new
 * directory, resets the shared GL state and makes the camera, in that order. Helpers that return
 * objects report failure with EXPECT and hand back null, while void helpers use ASSERT, which ends
 * only the helper itself.
 */
#include "gl_test_support.h"

#include "stratix/host/obcore.h"
#include "stratix/interfaces/classes.h"
#include "stratix/module/entry_points.h"
#include "vantacore/headless_context.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace camera_gl_test {

namespace {

std::filesystem::path MakeTempDir(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
  // mkdtemp replaces the X characters in the string's own buffer, so pattern holds the real name
  // afterwards. On failure the path is empty, which callers test for.
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The context lives while the tests run; Mesa's shader cache goes to a scratch directory.
class GlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    cacheDir_ = MakeTempDir("camera-gl-shader-cache");
    ASSERT_FALSE(cacheDir_.empty());
    // Set before the context is made, so that the driver finds the scratch directory when it
    // starts.
    setenv("MESA_SHADER_CACHE_DIR", cacheDir_.c_str(), 1);
    context_ = std::make_unique<vantacore::HeadlessContext>(kSurfaceWidth, kSurfaceHeight);
    ASSERT_TRUE(context_->ok()) << context_->error();
  }
  void TearDown() override {
    // The context goes first, while its cache directory still exists.
    context_.reset();
    std::error_code ignored;
    // The error_code overload does not throw, so a failed removal cannot fail the run.
    std::filesystem::remove_all(cacheDir_, ignored);
  }

 private:
  std::filesystem::path cacheDir_;
  std::unique_ptr<vantacore::HeadlessContext> context_;
};

Matrix ReadMatrix(GLenum which) {
  Matrix m{};
  glGetDoublev(which, m.data());
  return m;
}

double LargestMagnitude(const Matrix& m) {
  double largest = 1;
  for (double v : m) largest = std::fmax(largest, std::fabs(v));
  return largest;
}

}  // namespace

// GoogleTest takes ownership of the environment and deletes it. It must be registered before
// RUN_ALL_TESTS.
void AddGlEnvironment() { ::testing::AddGlobalTestEnvironment(new GlEnvironment); }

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
  // The limit grows with the expected matrix: a largest element of 200 and a tolerance of 2e-6
  // allow a difference of 0.0004.
  const double limit = tolerance * LargestMagnitude(expected);
  for (int i = 0; i < 16; ++i) {
    if (!(std::fabs(expected[i] - actual[i]) <= limit)) {
      // Storage is column-major, so element 13 is reported as row 1, column 3.
      return ::testing::AssertionFailure()
             << "element " << i << " (row " << i % 4 << ", column " << i / 4 << ") differs\n"
             << "expected " << ToText(expected) << "\nactual   " << ToText(actual);
    }
  }
  return ::testing::AssertionSuccess();
}

GlSnapshot SetSentinelState() {
  LoadMatrix(GL_PROJECTION, Sentinel());
  // The product differs from the projection's matrix, so a mix-up of the two stacks is noticed.
  LoadMatrix(GL_MODELVIEW, Multiply(Sentinel(), Sentinel()));
  glViewport(3, 4, 17, 19);
  glMatrixMode(GL_TEXTURE);
  // Read back rather than copied from the inputs, so any rounding by OpenGL is already in the
  // snapshot and StateUnchanged can compare exactly.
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

// A failed ASSERT returns from here but not from the calling test, which carries on without the
// setting.
void WriteRegistrySetting(const char16_t* name, uint32_t value) {
  CRegKey key;
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, u"SOFTWARE\\ZEPHRA\\Vistaro\\Settings"),
            ERROR_SUCCESS);
  ASSERT_EQ(key.SetValue(value, name), ERROR_SUCCESS);
}

ComPtr<ICamera3> NewCamera() {
  ComPtr<IClassFactory> factory;
  // Asks the module's entry point for the factory directly. EXPECT is used because ASSERT cannot
  // return from a function with a result; callers check for null.
  EXPECT_EQ(DllGetClassObject(CLSID_Camera, IID_IClassFactory, factory.put_void()), S_OK);
  ComPtr<ICamera3> made;
  if (factory) {
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ICamera3, made.put_void()), S_OK);
  }
  return made;
}

void GlCameraTest::SetUp() {
  registryDir_ = MakeTempDir("camera-gl-registry");
  ASSERT_FALSE(registryDir_.empty());
  // Must precede NewCamera, so that the camera is made with this test's own registry directory in
  // place.
  setenv("STRATIX_REGISTRY_DIR", registryDir_.c_str(), 1);
  // The context is shared by the tests, so matrices and viewport left by the previous one are
  // replaced here.
  LoadMatrix(GL_MODELVIEW, Identity());
  LoadMatrix(GL_PROJECTION, Identity());
  glViewport(0, 0, kSurfaceWidth, kSurfaceHeight);
  camera = NewCamera();
  ASSERT_TRUE(camera);
}

void GlCameraTest::TearDown() {
  // Released before the error check, so that a GL error raised during release is still caught, and
  // before the registry directory is removed. TearDown also runs when SetUp stopped early, so
  // camera may already be null.
  camera = nullptr;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  unsetenv("STRATIX_REGISTRY_DIR");
  std::error_code ignored;
  std::filesystem::remove_all(registryDir_, ignored);
}

ComPtr<IGeoPoint> MakePoint(double x, double y, double z) {
  ComPtr<IGeoPoint> p = ObCreate<IGeoPoint>(CLSID_PointGeometry);
  EXPECT_TRUE(p);
  if (p) {
    p->PutCoords(x, y);
    p->PutZ(z);
  }
  return p;
}

ComPtr<IGeoVector3D> MakeVector(double x, double y, double z) {
  ComPtr<IGeoVector3D> v = ObCreate<IGeoVector3D>(CLSID_Vector3DGeometry);
  EXPECT_TRUE(v);
  if (v) v->PutComponents(x, y, z);
  return v;
}

// Takes both minimum corners' coordinates first, while PutCoords wants only x and y: (0, 0, 2,
// 100, 100, 12) becomes PutCoords(0, 0, 100, 100) with z from 2 to 12.
ComPtr<IGeoEnvelope> MakeEnvelope(double xmin, double ymin, double zmin, double xmax,
                                  double ymax, double zmax) {
  ComPtr<IGeoEnvelope> e = ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry);
  EXPECT_TRUE(e);
  if (e) {
    e->PutCoords(xmin, ymin, xmax, ymax);
    e->PutZMin(zmin);
    e->PutZMax(zmax);
  }
  return e;
}

Box BoxOf(IGeoEnvelope* envelope) {
  // Zeroed first, so a coordinate that a failed query does not write reads as 0. The envelope must
  // not be null.
  Box b{};
  EXPECT_EQ(envelope->QueryCoords(&b.xmin, &b.ymin, &b.xmax, &b.ymax), S_OK);
  EXPECT_EQ(envelope->GetZMin(&b.zmin), S_OK);
  EXPECT_EQ(envelope->GetZMax(&b.zmax), S_OK);
  return b;
}

void PlaceCamera(ICamera3* camera, Vec3 observer, Vec3 target, Vec3 up) {
  // Each step stops at the first failure, leaving the values set before it in the camera.
  ASSERT_EQ(camera->SetObserver(MakePoint(observer.x, observer.y, observer.z).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(target.x, target.y, target.z).get()), S_OK);
  ASSERT_EQ(camera->SetUpDirection(MakeVector(up.x, up.y, up.z).get()), S_OK);
}

}  // namespace camera_gl_test
