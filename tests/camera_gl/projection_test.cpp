// The model-view matrix, the perspective projection and the viewport as OpenGL holds
// them after the camera's calls, and the calls that must leave OpenGL alone.
#include "camera_gl_support.h"

#include <GL/gl.h>

#include <cmath>
#include <ostream>

namespace camera_gl_test {
namespace {

double VerticalAngle(double viewFieldAngle, double width, double height) {
  return std::atan(height / std::sqrt(width * width + height * height) *
                   std::tan(viewFieldAngle * 0.008726647)) *
         114.591559025;
}

// Observer south of and above the target, up direction from the orientation model.
void PlaceObliquely(ICamera3* camera) {
  PlaceCamera(camera, {10, -90, 100}, {10, 10, 0}, {0, 0, 0});
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
}

struct ModelViewCase {
  const char* name;
  void (*prepare)(ICamera3*);
  HRESULT result;
  bool identity;
};

// The case's name, in the test names and failure messages (not the bytes of the case).
void PrintTo(const ModelViewCase& c, std::ostream* os) { *os << c.name; }

const ModelViewCase kModelViewCases[] = {
    {"NewCameraIsUndefined", [](ICamera3*) {}, S_FALSE, true},
    {"ObserverOnTheTarget",
     [](ICamera3* c) { PlaceCamera(c, {1, 2, 3}, {1, 2, 3}, {0, 0, 1}); }, S_FALSE, true},
    {"EmptyUpDirection",
     [](ICamera3* c) {
       PlaceCamera(c, {1, 2, 3}, {4, 5, 6}, {0, 0, 1});
       c->SetUpDirection(MakeVector(NAN, NAN, NAN).get());
     },
     S_FALSE, true},
    {"OrthographicKeepsTheIdentity",
     [](ICamera3* c) {
       PlaceObliquely(c);
       c->SetProjectionType(CameraProjectionOrtho);
     },
     S_OK, true},
};

class ModelViewTable : public GlCameraTest, public ::testing::WithParamInterface<ModelViewCase> {
};

// The model-view matrix is loaded with the identity and nothing more.
TEST_P(ModelViewTable, LeavesTheIdentity) {
  GetParam().prepare(camera.get());
  LoadMatrix(GL_MODELVIEW, Sentinel());
  glMatrixMode(GL_PROJECTION);
  EXPECT_EQ(camera->ApplyModelView(), GetParam().result);
  EXPECT_EQ(MatrixMode(), GL_MODELVIEW);
  EXPECT_EQ(ModelViewMatrix(), Identity());
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelViewTable, ::testing::ValuesIn(kModelViewCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlCameraTest, ModelViewLooksFromObserverToTarget) {
  PlaceObliquely(camera.get());
  const WKSPointZ up = test_support::Up(camera.get());
  LoadMatrix(GL_MODELVIEW, Sentinel());
  EXPECT_EQ(camera->ApplyModelView(), S_OK);
  EXPECT_TRUE(MatricesNear(LookAt({10, -90, 100}, {10, 10, 0}, up), ModelViewMatrix()));
}

// The up direction is handed to gluLookAt as stored, not normalised.
TEST_F(GlCameraTest, ModelViewUsesTheStoredUpDirection) {
  PlaceCamera(camera.get(), {0, -50, 0}, {0, 0, 0}, {0, 0, 7});
  EXPECT_EQ(camera->ApplyModelView(), S_OK);
  EXPECT_TRUE(MatricesNear(LookAt({0, -50, 0}, {0, 0, 0}, {0, 0, 1}), ModelViewMatrix()));
}

TEST_F(GlCameraTest, ModelViewSubtractsTheLocalOrigin) {
  PlaceObliquely(camera.get());
  const WKSPointZ up = test_support::Up(camera.get());
  ASSERT_EQ(camera->SetLocalOrigin(1000, -2000, 30), S_OK);
  EXPECT_EQ(camera->ApplyModelView(), S_OK);
  EXPECT_TRUE(
      MatricesNear(LookAt({-990, 1910, 70}, {-990, 2010, -30}, up), ModelViewMatrix(), 1e-5));
}

// Without a scene extent the caller's projection, viewport and matrix mode stay.
TEST_F(GlCameraTest, ProjectionWithoutSceneExtentMakesNoOpenGlCall) {
  PlaceObliquely(camera.get());
  ComPtr<IGeoEnvelope> empty = MakeEnvelope(0, 0, 0, 1, 1, 1);
  empty->SetEmpty();
  for (LONG type : {CameraProjectionPerspective, CameraProjectionOrtho}) {
    SCOPED_TRACE(type);
    ASSERT_EQ(camera->SetProjectionType(type), S_OK);
    WKSPointZ origin{0, 0, 0};
    const GlSnapshot before = SetSentinelState();
    EXPECT_EQ(camera->SetupProjection(nullptr, &origin), S_OK);
    EXPECT_EQ(camera->SetupProjection(empty.get(), &origin), S_OK);
    EXPECT_EQ(camera->ApplyProjection(nullptr, &origin), S_OK);
    EXPECT_EQ(camera->ApplyProjection(empty.get(), &origin), S_OK);
    EXPECT_TRUE(StateUnchanged(before));
  }
}

TEST_F(GlCameraTest, SetupProjectionLoadsThePerspectiveAndTheViewport) {
  ASSERT_EQ(camera->SetViewport(20, 30, 800, 600), S_OK);
  PlaceCamera(camera.get(), {0, -100, 0}, {0, 0, 0}, {0, 0, 1});
  glMatrixMode(GL_TEXTURE);
  LoadMatrix(GL_PROJECTION, Sentinel());
  glMatrixMode(GL_TEXTURE);
  // Depths 40 .. 160: exact planes with 1 % margin.
  ASSERT_EQ(camera->SetupProjection(MakeEnvelope(-10, -60, -10, 10, 60, 10).get(), nullptr),
            S_OK);
  EXPECT_EQ(MatrixMode(), GL_PROJECTION);
  EXPECT_TRUE(MatricesNear(Perspective(VerticalAngle(55, 800, 600), 800.0 / 600, 40 / 1.01,
                                       160 * 1.01),
                           ProjectionMatrix()));
  EXPECT_EQ(Viewport(), (ViewportBox{20, 30, 800, 600}));
}

// An up direction of length 0 is recomputed before the planes are fitted.
TEST_F(GlCameraTest, SetupProjectionRecomputesAZeroUpDirection) {
  PlaceCamera(camera.get(), {0, -1, 1}, {0, 0, 0}, {0, 0, 0});
  ASSERT_EQ(camera->SetupProjection(MakeEnvelope(-1, -1, -1, 1, 1, 1).get(), nullptr), S_OK);
  const WKSPointZ up = test_support::Up(camera.get());
  EXPECT_NEAR(up.Y, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(up.Z, std::sqrt(0.5), 1e-12);
}

// ApplyProjection multiplies onto whatever matrix is current and leaves the viewport.
TEST_F(GlCameraTest, ApplyProjectionMultipliesTheCurrentMatrix) {
  ASSERT_EQ(camera->SetViewport(0, 0, 640, 480), S_OK);
  PlaceCamera(camera.get(), {0, -100, 0}, {0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(camera->SetStereoMode(2), S_OK);  // ApplyProjection is always mono
  const GlSnapshot before = SetSentinelState();
  glMatrixMode(GL_PROJECTION);
  ASSERT_EQ(camera->ApplyProjection(MakeEnvelope(-10, -60, -10, 10, 60, 10).get(), nullptr),
            S_OK);
  EXPECT_EQ(MatrixMode(), GL_PROJECTION);
  EXPECT_EQ(Viewport(), before.viewport);
  EXPECT_TRUE(MatricesNear(Multiply(Sentinel(), Perspective(VerticalAngle(55, 640, 480),
                                                            640.0 / 480, 40 / 1.01, 160 * 1.01)),
                           ProjectionMatrix()));
  EXPECT_EQ(ModelViewMatrix(), before.modelView);
}

TEST_F(GlCameraTest, SetupPerspectiveTakesTheNumbersAsGiven) {
  ASSERT_EQ(camera->SetViewport(5, 6, 300, 200), S_OK);
  LoadMatrix(GL_PROJECTION, Sentinel());
  glMatrixMode(GL_MODELVIEW);
  ASSERT_EQ(camera->SetupPerspective(2, 500, 40, 1.25), S_OK);
  EXPECT_EQ(MatrixMode(), GL_PROJECTION);
  EXPECT_TRUE(MatricesNear(Perspective(40, 1.25, 2, 500), ProjectionMatrix()));
  EXPECT_EQ(Viewport(), (ViewportBox{5, 6, 300, 200}));
}

TEST_F(GlCameraTest, ViewportHeightZeroIsSetAsOne) {
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 0), S_OK);
  ASSERT_EQ(camera->SetupPerspective(1, 100, 30, 800), S_OK);
  EXPECT_EQ(Viewport(), (ViewportBox{0, 0, 800, 1}));
}

}  // namespace
}  // namespace camera_gl_test
