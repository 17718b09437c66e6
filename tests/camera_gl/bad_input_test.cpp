// Numbers that are not finite, and extreme integers, handed to the projection, stereo and
// ortho operations: nothing crashes, refused values change nothing, and where the camera
// fits the view to the scene itself, what reaches OpenGL is finite.
#include "camera_gl_support.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>

namespace camera_gl_test {
namespace {

// NaN compares false with every number, so it slips through a check such as v < low || v > high.
// The infinities are caught by such checks but turn into NaN in sums like infinity - infinity.
const double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};

class BadInputTest : public GlCameraTest {
 protected:
  void SetUp() override {
    // The base has to run first, because the camera used on the next line is inherited from it.
    GlCameraTest::SetUp();
    ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
    PlaceCamera(camera.get(), {0, -100, 50}, {0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
  }
  void ExpectFiniteMatrices() {
    EXPECT_TRUE(AllFinite(ProjectionMatrix())) << ToText(ProjectionMatrix());
    EXPECT_TRUE(AllFinite(ModelViewMatrix())) << ToText(ModelViewMatrix());
  }
  // A frame in either projection type with a sound scene.
  void RenderFrame() {
    // SetupProjection comes before ApplyModelView, and both matrices are read back only after the
    // two calls, so the check covers the whole frame.
    WKSPointZ origin{0, 0, 0};
    EXPECT_EQ(camera->SetupProjection(MakeEnvelope(-10, -10, 0, 10, 10, 5).get(), &origin), S_OK);
    camera->ApplyModelView();
    ExpectFiniteMatrices();
  }
};

// Eye separation and parallax must still read 2 and 10 after every refused call; this test never
// sets them itself. A full frame at the end of each round shows that no refused number reached the
// matrices by another way.
TEST_F(BadInputTest, RefusedSettersKeepTheirValues) {
  ComPtr<IStereoCamera> stereo = camera.query<IStereoCamera>();
  ASSERT_TRUE(stereo);
  ASSERT_EQ(camera->SetStereoMode(2), S_OK);
  for (double v : kSpecial) {
    SCOPED_TRACE(v);
    EXPECT_EQ(camera->SetLocalOrigin(v, 0, 0), E_INVALIDARG);
    EXPECT_EQ(camera->SetLocalOrigin(0, 0, v), E_INVALIDARG);
    EXPECT_EQ(stereo->SetEyeSeparation(v), E_INVALIDARG);
    EXPECT_EQ(stereo->SetStereoParallax(v), E_INVALIDARG);
    // The result is not compared because it differs by value. NaN leaves the angle alone, while
    // the infinities are stored as 180 and 0, so RenderFrame below also runs at both ends of the
    // field angle range.
    camera->SetViewFieldAngle(v);  // NaN refused, infinities clamped
    double stored = 0;
    EXPECT_EQ(stereo->GetEyeSeparation(&stored), S_OK);
    EXPECT_EQ(stored, 2.0);
    EXPECT_EQ(stereo->GetStereoParallax(&stored), S_OK);
    EXPECT_EQ(stored, 10.0);
    EXPECT_EQ(camera->GetViewFieldAngle(&stored), S_OK);
    EXPECT_TRUE(std::isfinite(stored));
    RenderFrame();
  }
}

TEST_F(BadInputTest, SetupPerspectiveRefusesNumbersThatAreNotFinite) {
  for (double v : kSpecial) {
    SCOPED_TRACE(v);
    // One snapshot covers all four calls. Each must be refused before it touches OpenGL, since a
    // change made by any of them would show in the comparison at the end.
    const GlSnapshot before = SetSentinelState();
    EXPECT_EQ(camera->SetupPerspective(v, 100, 40, 1), E_INVALIDARG);
    EXPECT_EQ(camera->SetupPerspective(1, v, 40, 1), E_INVALIDARG);
    EXPECT_EQ(camera->SetupPerspective(1, 100, v, 1), E_INVALIDARG);
    EXPECT_EQ(camera->SetupPerspective(1, 100, 40, v), E_INVALIDARG);
    EXPECT_TRUE(StateUnchanged(before));
  }
}

// The fit always gives a finite near plane above 0 and below the far plane.
TEST_F(BadInputTest, ClippingPlanesStayFinite) {
  for (double v : kSpecial) {
    SCOPED_TRACE(v);
    // The special number goes in turn into the lower z, the upper z and the upper x bound; the
    // third box is infinite on both sides of x, where taking the centre would give NaN.
    const ComPtr<IGeoEnvelope> boxes[] = {
        MakeEnvelope(-10, -10, v, 10, 10, 5), MakeEnvelope(-10, -10, 0, 10, 10, v),
        MakeEnvelope(-INFINITY, -10, 0, INFINITY, 10, 5), MakeEnvelope(-10, -10, 0, v, 10, 5)};
    for (const auto& box : boxes) {
      double n = 0, f = 0, fovy = 0, aspect = 0;
      ASSERT_EQ(camera->ComputeClippingPlanes(box.get(), &n, &f, &fovy, &aspect), S_OK);
      // The two comparisons also reject NaN, and n > 0 matters because a perspective projection
      // cannot have its near plane at the eye.
      EXPECT_TRUE(std::isfinite(n) && std::isfinite(f) && n > 0 && n < f) << n << ", " << f;
      EXPECT_EQ(camera->SetupProjection(box.get(), nullptr), S_OK);
      ExpectFiniteMatrices();
    }
    const ComPtr<IGeoPoint> centres[] = {MakePoint(v, 0, 0), MakePoint(0, 0, v)};
    for (const auto& centre : centres) {
      double n = 0, f = 0, fovy = 0, aspect = 0;
      ASSERT_EQ(camera->ComputeClippingPlanesForSphere(centre.get(), 5, &n, &f, &fovy, &aspect),
                S_OK);
      EXPECT_TRUE(std::isfinite(n) && std::isfinite(f) && n > 0 && n < f) << n << ", " << f;
    }
    double n = 0, f = 0, fovy = 0, aspect = 0;
    // Here the centre is sound and the radius is the special number.
    ASSERT_EQ(camera->ComputeClippingPlanesForSphere(MakePoint(0, 0, 0).get(), v, &n, &f, &fovy,
                                                     &aspect),
              S_OK);
    EXPECT_TRUE(std::isfinite(n) && std::isfinite(f) && n > 0 && n < f) << n << ", " << f;
  }
  // A negative radius turns the range inside out: the default planes.
  double n = 0, f = 0, fovy = 0, aspect = 0;
  // The observer is about 111.8 from the centre. Distance minus radius is then 161.8 and distance
  // plus radius 61.8, which would put the near plane behind the far one.
  ASSERT_EQ(camera->ComputeClippingPlanesForSphere(MakePoint(0, 0, 0).get(), -50, &n, &f, &fovy,
                                                   &aspect),
            S_OK);
  EXPECT_TRUE(n > 0 && n < f) << n << ", " << f;
}

// Observer or target not finite: no line of sight to fit, and nothing non-finite in the
// projection.
TEST_F(BadInputTest, ObserverNotFinite) {
  for (double v : kSpecial) {
    SCOPED_TRACE(v);
    // Unlike SetLocalOrigin, SetObserver accepts such a coordinate with S_OK, so the projection
    // has to cope with it later.
    ASSERT_EQ(camera->SetObserver(MakePoint(0, v, 50).get()), S_OK);
    WKSPointZ origin{0, 0, 0};
    EXPECT_EQ(camera->SetupProjection(MakeEnvelope(-10, -10, 0, 10, 10, 5).get(), &origin), S_OK);
    // ApplyModelView is not called, so the test promises nothing about the model view matrix.
    EXPECT_TRUE(AllFinite(ProjectionMatrix())) << ToText(ProjectionMatrix());
  }
}

TEST_F(BadInputTest, StereoFrustumWithExtremeSettings) {
  ComPtr<IStereoCamera> stereo = camera.query<IStereoCamera>();
  ASSERT_EQ(camera->SetStereoMode(2), S_OK);
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
  // 1e300 is huge but finite, so it passes the check that refuses NaN and infinity. It is far
  // beyond the largest float, about 3.4e38.
  ASSERT_EQ(stereo->SetEyeSeparation(1e300), S_OK);
  ASSERT_EQ(stereo->SetStereoParallax(-1e300), S_OK);
  ASSERT_EQ(stereo->SetStereoFormat(3), S_OK);
  ASSERT_EQ(stereo->SetStereoEye(std::numeric_limits<LONG>::min()), S_OK);
  ASSERT_EQ(stereo->SetEyeOrder(std::numeric_limits<LONG>::max()), S_OK);
  ASSERT_EQ(camera->SetupPerspective(1, 100, 40, 1), S_OK);
  camera->ApplyModelView();
  // Reading the error also clears it, so it cannot be mistaken for the result of a later call.
  glGetError();  // huge offsets may overflow single precision; only a crash is a fault here
}

TEST_F(BadInputTest, ExtremeViewports) {
  const LONG extremes[][4] = {{0, 0, std::numeric_limits<LONG>::max(), 1},
                              {std::numeric_limits<LONG>::min(), 0, 10, 10},
                              {0, 0, 0, 0},
                              {0, 0, -800, -600}};
  for (LONG type : {CameraProjectionPerspective, CameraProjectionOrtho}) {
    ASSERT_EQ(camera->SetProjectionType(type), S_OK);
    // Runs before the extreme sizes are set. In the orthographic round, however, the last viewport
    // given is still the -800 by -600 one from the perspective round.
    ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(-10, -10, 0, 10, 10, 5).get()), S_OK);
    for (const auto& v : extremes) {
      ASSERT_EQ(camera->SetViewport(v[0], v[1], v[2], v[3]), S_OK);
      double s = 0;
      ASSERT_EQ(camera->GetOrthoScale(&s), S_OK);
      // The scale has to stay usable even for a viewport of 0 by 0 or with negative sizes.
      EXPECT_TRUE(std::isfinite(s) && s > 0) << s;
      WKSPointZ origin{0, 0, 0};
      // The return value is left unchecked; with these sizes the call only has to come back.
      camera->SetupProjection(MakeEnvelope(-10, -10, 0, 10, 10, 5).get(), &origin);
      glGetError();  // OpenGL refuses negative sizes with an error, not a crash
    }
  }
}

TEST_F(BadInputTest, OrthoViewWithScenesThatAreNotFinite) {
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  for (double v : kSpecial) {
    SCOPED_TRACE(v);
    const ComPtr<IGeoEnvelope> scenes[] = {MakeEnvelope(-INFINITY, 0, 0, 10, 10, 5),
                                           MakeEnvelope(0, 0, v, 10, 10, v),
                                           MakeEnvelope(0, 0, 0, 10, v, 5)};
    for (const auto& scene : scenes) {
      // The result is ignored, as is that of SetOrthoExtent below: whether the scene is taken or
      // refused, the projection that follows must be finite.
      camera->ZoomToExtent(scene.get());
      camera->SetViewport(0, 0, 800, 600);
      WKSPointZ origin{0, 0, 0};
      EXPECT_EQ(camera->SetupProjection(scene.get(), &origin), S_OK);
      EXPECT_TRUE(AllFinite(ProjectionMatrix())) << ToText(ProjectionMatrix());
      camera->SetOrthoExtent(scene.get());
      double s = 0;
      ASSERT_EQ(camera->GetOrthoScale(&s), S_OK);
      EXPECT_TRUE(std::isfinite(s) && s > 0) << s;
      ComPtr<IGeoEnvelope> view = MakeEnvelope(0, 0, 0, 0, 0, 0);
      camera->ComputeOrthoExtent(scene.get(), view.get(), &s);
      // A sound scene after the bad one: anything not finite that the earlier calls left in the
      // camera would show up in this matrix.
      EXPECT_EQ(camera->SetupProjection(MakeEnvelope(0, 0, 0, 10, 10, 5).get(), &origin), S_OK);
      EXPECT_TRUE(AllFinite(ProjectionMatrix())) << ToText(ProjectionMatrix());
    }
    ComPtr<IGeoEnvelope> box = MakeEnvelope(0, 0, 0, 10, 10, 5);
    ComPtr<IGeoEnvelope> infinite = MakeEnvelope(0, 0, 0, v, 10, 5);
    // Despite the variable's name the bound is NaN in the first round. RenderFrame then checks a
    // complete orthographic frame after this extent was offered.
    camera->SetOrthoExtent(infinite.get());
    RenderFrame();
  }
}

}  // namespace
}  // namespace camera_gl_test
