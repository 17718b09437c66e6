// The orthographic top view: base, working and displayed extents, the ortho scale, the
// operations that read and set the displayed box, and the projection OpenGL receives.
#include "camera_gl_support.h"
#include "support/streams.h"

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <limits>

namespace camera_gl_test {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

using test_support::RectBox;

// W (an x-y rectangle) widened on one axis to the viewport's aspect: sx = w / W, sy = h / H.
BoundingBox Fitted(BoundingBox r, double viewportWidth, double viewportHeight) {
  const double w = r.xmax - r.xmin, h = r.ymax - r.ymin;
  const double sx = w / viewportWidth, sy = h / viewportHeight;
  if (sx > sy) {
    const double e = (sx / sy - 1) * h * 0.5;
    return RectBox(r.xmin, r.ymin - e, r.xmax, r.ymax + e);
  }
  if (sy > sx) {
    const double e = (sy / sx - 1) * w * 0.5;
    return RectBox(r.xmin - e, r.ymin, r.xmax + e, r.ymax);
  }
  return r;
}

class OrthoTest : public GlCameraTest {
 protected:
  void SetUp() override {
    GlCameraTest::SetUp();
    ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
    ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
    scene = MakeEnvelope(0, 0, 0, 100, 100, 10);
  }
  // ZoomToExtent takes the scene as it stands; the next SetViewport fits it.
  void ZoomAndFit() {
    ASSERT_EQ(camera->ZoomToExtent(scene.get()), S_OK);
    ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  }
  BoundingBox Displayed() { return test_support::OrthoExtent(camera.get()); }
  double Scale() {
    double s = -1;
    EXPECT_EQ(camera->GetOrthoScale(&s), S_OK);
    return s;
  }
  // The observer, over the centre of the view.
  WKSPointZ Centre() { return test_support::Observer(camera.get()); }
  Matrix ExpectedProjection(const BoundingBox& d, double zTop, double depth, WKSPointZ g = {0, 0, 0}) {
    return Multiply(Ortho(d.xmin - g.X, d.xmax - g.X, d.ymin - g.Y, d.ymax - g.Y, 0 - g.Z,
                          depth - g.Z),
                    Translation(0, 0, -zTop));
  }
  ComPtr<IGeoEnvelope> scene;
};

void ExpectRectNear(const BoundingBox& expected, const BoundingBox& actual,
                    double tolerance = 1e-9) {
  test_support::ExpectRectNear(expected, actual, tolerance);
}

TEST_F(OrthoTest, NewViewHasScaleOneAndNoExtent) {
  EXPECT_EQ(Scale(), 1.0);
  const BoundingBox d = Displayed();
  EXPECT_EQ(d.xmin, 0);
  EXPECT_EQ(d.xmax, 0);
  VARIANT_BOOL defined = VARIANT_TRUE;
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_FALSE);
}

// The worked example: W = [0, 100] x [0, 100] on 800 x 600 gives
// D = [-16.67, 116.67] x [0, 100] and s = 6.
TEST_F(OrthoTest, ZoomToExtentThenViewportFitsTheDisplayedExtent) {
  ASSERT_EQ(camera->ZoomToExtent(scene.get()), S_OK);
  BoundingBox d = Displayed();
  ExpectRectNear(RectBox(0, 0, 100, 100), d, 0);  // as the scene stands, not yet fitted
  EXPECT_EQ(d.zmin, 0);
  EXPECT_EQ(d.zmax, 10);
  EXPECT_EQ(Scale(), 6);

  struct ViewportCase {
    LONG width, height;
    double scale;
  };
  for (const ViewportCase& c : {ViewportCase{800, 600, 6}, ViewportCase{600, 800, 6},
                                ViewportCase{1000, 500, 5}, ViewportCase{300, 300, 3}}) {
    SCOPED_TRACE(c.width);
    ASSERT_EQ(camera->SetViewport(0, 0, c.width, c.height), S_OK);
    d = Displayed();
    ExpectRectNear(Fitted(RectBox(0, 0, 100, 100), c.width, c.height), d);
    EXPECT_EQ(d.zmax, 10);
    EXPECT_DOUBLE_EQ(Scale(), c.scale);
  }
  ASSERT_EQ(camera->SetViewport(0, 0, 800, 600), S_OK);
  d = Displayed();
  EXPECT_NEAR(d.xmin, -16.67, 0.005);
  EXPECT_NEAR(d.xmax, 116.67, 0.005);
  EXPECT_EQ(d.ymin, 0);
  EXPECT_EQ(d.ymax, 100);
}

TEST_F(OrthoTest, ComputeOrthoExtentMeasuresDepthFromTheTop) {
  ZoomAndFit();
  ComPtr<IGeoEnvelope> view = MakeEnvelope(0, 0, 0, 0, 0, 0);
  double s = -1;
  ASSERT_EQ(camera->ComputeOrthoExtent(MakeEnvelope(0, 0, 2, 100, 100, 12).get(), view.get(), &s),
            S_OK);
  EXPECT_EQ(s, 6);
  const BoundingBox v = BoxOf(view.get());
  ExpectRectNear(Fitted(RectBox(0, 0, 100, 100), 800, 600), v);
  EXPECT_EQ(v.zmin, 0);
  EXPECT_EQ(v.zmax, 12.0 - 2.0 + 0.1);
  const BoundingBox d = Displayed();
  EXPECT_EQ(d.zmin, 2);
  EXPECT_EQ(d.zmax, 12);
}

// A flat scene keeps a depth range of the machine epsilon above its top.
TEST_F(OrthoTest, FlatSceneGetsTheEpsilon) {
  ZoomAndFit();
  for (double z : {5.0, 0.0, -3.0}) {
    SCOPED_TRACE(z);
    ComPtr<IGeoEnvelope> view = MakeEnvelope(0, 0, 0, 0, 0, 0);
    double s = 0;
    ASSERT_EQ(camera->ComputeOrthoExtent(MakeEnvelope(0, 0, z, 100, 100, z).get(), view.get(), &s),
              S_OK);
    const BoundingBox v = BoxOf(view.get());
    EXPECT_EQ(v.zmin, 0);
    EXPECT_EQ(v.zmax, (z + kEpsilon) - z + 0.1);
    const BoundingBox d = Displayed();
    EXPECT_EQ(d.zmin, z);
    EXPECT_EQ(d.zmax, z);
  }
}

TEST_F(OrthoTest, ProjectionIsTheViewBoxLessTheOriginOverTheTop) {
  ZoomAndFit();
  WKSPointZ origin{1, 2, 3};
  LoadMatrix(GL_MODELVIEW, Sentinel());
  ASSERT_EQ(camera->SetupProjection(scene.get(), &origin), S_OK);
  EXPECT_EQ(MatrixMode(), GL_PROJECTION);
  const BoundingBox d = Fitted(RectBox(0, 0, 100, 100), 800, 600);
  EXPECT_TRUE(MatricesNear(ExpectedProjection(d, 10, 10.1, origin), ProjectionMatrix()));
  EXPECT_EQ(Viewport(), (ViewportBox{0, 0, 800, 600}));
  EXPECT_EQ(camera->ApplyModelView(), S_OK);
  EXPECT_EQ(ModelViewMatrix(), Identity());
}

TEST_F(OrthoTest, ApplyProjectionMultipliesAndSetsTheViewport) {
  ZoomAndFit();
  ASSERT_EQ(camera->SetViewport(11, 12, 800, 600), S_OK);
  WKSPointZ origin{0, 0, 0};
  SetSentinelState();
  glMatrixMode(GL_PROJECTION);
  ASSERT_EQ(camera->ApplyProjection(scene.get(), &origin), S_OK);
  EXPECT_EQ(MatrixMode(), GL_PROJECTION);
  const BoundingBox d = Fitted(RectBox(0, 0, 100, 100), 800, 600);
  EXPECT_TRUE(
      MatricesNear(Multiply(Sentinel(), ExpectedProjection(d, 10, 10.1)), ProjectionMatrix()));
  EXPECT_EQ(Viewport(), (ViewportBox{11, 12, 800, 600}));
}

// Half the displayed width about the same centre: zoom halves, pan stays, s doubles.
TEST_F(OrthoTest, SetOrthoExtentOfHalfTheWidthHalvesTheZoom) {
  ZoomAndFit();
  const BoundingBox before = Fitted(RectBox(0, 0, 100, 100), 800, 600);
  const double quarterWidth = (before.xmax - before.xmin) / 4;
  const BoundingBox half = RectBox(50 - quarterWidth, 25, 50 + quarterWidth, 75);
  ASSERT_EQ(camera->SetOrthoExtent(MakeEnvelope(half.xmin, half.ymin, 1, half.xmax, half.ymax, 9)
                                       .get()),
            S_OK);
  EXPECT_NEAR(Scale(), 12, 1e-9);
  ExpectRectNear(half, Displayed(), 1e-9);
  const WKSPointZ c = Centre();
  EXPECT_NEAR(c.X, 50, 1e-9);
  EXPECT_NEAR(c.Y, 50, 1e-9);
  // The projection keeps the zoomed base extent: W = [25, 75] x [25, 75].
  WKSPointZ origin{0, 0, 0};
  ASSERT_EQ(camera->SetupProjection(scene.get(), &origin), S_OK);
  EXPECT_TRUE(MatricesNear(ExpectedProjection(Fitted(RectBox(25, 25, 75, 75), 800, 600), 10, 10.1),
                           ProjectionMatrix()));
}

TEST_F(OrthoTest, SetOrthoExtentMovesThePanToTheBoxCentre) {
  ZoomAndFit();
  const BoundingBox d = Fitted(RectBox(0, 0, 100, 100), 800, 600);
  const BoundingBox moved = RectBox(d.xmin + 10, d.ymin - 5, d.xmax + 10, d.ymax - 5);
  ASSERT_EQ(camera->SetOrthoExtent(
                MakeEnvelope(moved.xmin, moved.ymin, 0, moved.xmax, moved.ymax, 10).get()),
            S_OK);
  EXPECT_NEAR(Scale(), 6, 1e-9);
  const WKSPointZ c = Centre();
  EXPECT_NEAR(c.X, 60, 1e-9);
  EXPECT_NEAR(c.Y, 45, 1e-9);
  EXPECT_EQ(c.Z, 0);
  ExpectRectNear(moved, Displayed(), 1e-9);
}

// While the view follows the scene (F), every projection takes the base extent anew;
// SetOrthoExtent stops that, and the projection keeps the base extent it had.
TEST_F(OrthoTest, BaseExtentFollowsTheSceneUntilSetOrthoExtent) {
  ZoomAndFit();
  WKSPointZ origin{0, 0, 0};
  ComPtr<IGeoEnvelope> larger = MakeEnvelope(0, 0, 0, 200, 200, 10);
  ASSERT_EQ(camera->SetupProjection(larger.get(), &origin), S_OK);
  const BoundingBox d = Fitted(RectBox(0, 0, 200, 200), 800, 600);
  const Matrix followed = ExpectedProjection(d, 10, 10.1);
  EXPECT_TRUE(MatricesNear(followed, ProjectionMatrix()));
  EXPECT_DOUBLE_EQ(Scale(), 3);

  ASSERT_EQ(camera->SetOrthoExtent(MakeEnvelope(d.xmin, d.ymin, 0, d.xmax, d.ymax, 10).get()),
            S_OK);
  // A still larger and taller scene: the base extent [0, 200]^2 (top 10) stays; only the
  // depth range comes from the scene.
  ASSERT_EQ(camera->SetupProjection(MakeEnvelope(0, 0, 0, 400, 400, 50).get(), &origin), S_OK);
  EXPECT_TRUE(MatricesNear(ExpectedProjection(d, 10, 50.1), ProjectionMatrix()));
  EXPECT_DOUBLE_EQ(Scale(), 3);
}

// What a frame leaves: the projection, the displayed extent, the scale, the centre and the
// stored camera (which holds the base extent).
struct FrameResult {
  Matrix projection;
  BoundingBox displayed;
  double scale;
  WKSPointZ centre;
  test_support::ByteVector stored;
};

FrameResult Frame(ICamera3* camera, IGeoEnvelope* scene) {
  WKSPointZ origin{0, 0, 0};
  EXPECT_EQ(camera->SetupProjection(scene, &origin), S_OK);
  FrameResult r{ProjectionMatrix(), test_support::OrthoExtent(camera), 0,
                test_support::Observer(camera), {}};
  camera->GetOrthoScale(&r.scale);
  ComPtr<IStream> stream = test_support::MemoryStream();
  EXPECT_EQ(com_query<IPersistStream>(camera)->Save(stream.get(), TRUE), S_OK);
  r.stored = test_support::StreamBytes(stream.get());
  return r;
}

// A camera that drew frames before gives the next frame, bit for bit, what a camera
// drawing it as its first gives, whatever changed in between: the scene's bounds (the same
// envelope, changed in place), zoom, pan (also there and back), the viewport, a stored
// camera loaded over it (whose base extent the frame replaces with the scene's).
TEST_F(OrthoTest, RepeatedFramesGiveWhatAFirstFrameGives) {
  ComPtr<IStream> otherCamera = test_support::MemoryStream();
  {
    ComPtr<ICamera3> other = NewCamera();
    other->SetProjectionType(CameraProjectionOrtho);
    other->ZoomToExtent(MakeEnvelope(-50, -50, 0, 70, 90, 5).get());
    ASSERT_EQ(com_query<IPersistStream>(other.get())->Save(otherCamera.get(), TRUE), S_OK);
  }
  const test_support::ByteVector otherBytes = test_support::StreamBytes(otherCamera.get());
  using Change = std::function<void(ICamera3*, IGeoEnvelope*)>;
  const struct {
    const char* what;
    Change change;
  } cases[] = {
      {"nothing", [](ICamera3*, IGeoEnvelope*) {}},
      {"scene changed in place",
       [](ICamera3*, IGeoEnvelope* s) {
         s->PutCoords(-20, 0, 150, 120);
         s->PutZMax(30);
       }},
      {"zoom", [](ICamera3* c, IGeoEnvelope*) { c->Zoom(0.5); }},
      {"pan", [](ICamera3* c, IGeoEnvelope*) { c->SetObserver(MakePoint(60, 40).get()); }},
      {"pan there and back",
       [](ICamera3* c, IGeoEnvelope*) {
         c->SetObserver(MakePoint(60, 40).get());
         c->SetObserver(MakePoint(50, 50).get());
       }},
      {"viewport", [](ICamera3* c, IGeoEnvelope*) { c->SetViewport(0, 0, 640, 640); }},
      {"stored camera loaded",
       [&](ICamera3* c, IGeoEnvelope*) {
         com_query<IPersistStream>(c)->Load(test_support::MemoryStream(otherBytes).get());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IGeoEnvelope> scenes[2] = {MakeEnvelope(0, 0, 0, 100, 100, 10),
                                      MakeEnvelope(0, 0, 0, 100, 100, 10)};
    ComPtr<ICamera3> cameras[2] = {NewCamera(), NewCamera()};
    for (int i = 0; i < 2; ++i) {
      cameras[i]->SetProjectionType(CameraProjectionOrtho);
      cameras[i]->SetViewport(0, 0, 800, 600);
      cameras[i]->ZoomToExtent(scenes[i].get());
      cameras[i]->SetViewport(0, 0, 800, 600);
    }
    Frame(cameras[0].get(), scenes[0].get());
    Frame(cameras[0].get(), scenes[0].get());
    for (int i = 0; i < 2; ++i) c.change(cameras[i].get(), scenes[i].get());
    const FrameResult again = Frame(cameras[0].get(), scenes[0].get());
    const FrameResult first = Frame(cameras[1].get(), scenes[1].get());
    EXPECT_EQ(again.projection, first.projection);
    EXPECT_EQ(again.displayed, first.displayed);
    EXPECT_EQ(again.scale, first.scale);
    EXPECT_EQ(again.centre, first.centre);
    EXPECT_EQ(again.stored, first.stored);
  }
}

// In this mode the observer (or target) moves the centre of the view through the pan.
TEST_F(OrthoTest, SetObserverPansTheView) {
  ZoomAndFit();
  EXPECT_DOUBLE_EQ(Centre().X, 50);
  ASSERT_EQ(camera->SetObserver(MakePoint(60, 40, 999).get()), S_OK);
  const WKSPointZ c = Centre();
  EXPECT_DOUBLE_EQ(c.X, 60);
  EXPECT_DOUBLE_EQ(c.Y, 40);
  ExpectRectNear(Fitted(RectBox(10, -10, 110, 90), 800, 600), Displayed());
  ASSERT_EQ(camera->SetTarget(MakePoint(50, 50, 0).get()), S_OK);
  ExpectRectNear(Fitted(RectBox(0, 0, 100, 100), 800, 600), Displayed());
}

// A view that was never given an extent has nothing to show: the projection stays the
// identity (no glOrtho of a zero box) while the viewport is still set.
TEST_F(OrthoTest, UndefinedViewLeavesTheIdentity) {
  WKSPointZ origin{0, 0, 0};
  ASSERT_EQ(camera->SetupProjection(scene.get(), &origin), S_OK);
  EXPECT_EQ(ProjectionMatrix(), Identity());
  EXPECT_EQ(Viewport(), (ViewportBox{0, 0, 800, 600}));
}

// A scene that is a line (height 0) still gets a finite displayed extent and scale.
TEST_F(OrthoTest, LineSceneGetsAFiniteView) {
  scene = MakeEnvelope(0, 5, 0, 100, 5, 0);
  ZoomAndFit();
  const BoundingBox d = Displayed();
  ExpectRectNear(RectBox(0, 5 - 37.5, 100, 5 + 37.5), d, 1e-9);
  EXPECT_DOUBLE_EQ(Scale(), 8);
  WKSPointZ origin{0, 0, 0};
  ASSERT_EQ(camera->SetupProjection(scene.get(), &origin), S_OK);
  EXPECT_TRUE(MatricesNear(ExpectedProjection(RectBox(0, -32.5, 100, 42.5), 0, kEpsilon + 0.1),
                           ProjectionMatrix()));
}

// A scene without heights (z not a number) lies at z = 0.
TEST_F(OrthoTest, SceneWithoutHeightsLiesAtZero) {
  scene = MakeEnvelope(0, 0, NAN, 100, 100, NAN);
  ZoomAndFit();
  WKSPointZ origin{0, 0, 0};
  ASSERT_EQ(camera->SetupProjection(scene.get(), &origin), S_OK);
  EXPECT_TRUE(MatricesNear(ExpectedProjection(Fitted(RectBox(0, 0, 100, 100), 800, 600), 0,
                                              kEpsilon + 0.1),
                           ProjectionMatrix()));
}

// A viewport without width gives no scale to divide by and no aspect to fit: s is 1 and
// D is W as it stands (no infinite or non-number bounds).
TEST_F(OrthoTest, ViewportWithoutWidthKeepsAUsableScale) {
  ZoomAndFit();
  ASSERT_EQ(camera->SetViewport(0, 0, 0, 600), S_OK);
  EXPECT_EQ(Scale(), 1);
  ExpectRectNear(RectBox(0, 0, 100, 100), Displayed(), 0);
}

TEST_F(OrthoTest, SetOrthoExtentRefusesBoxesWithoutWidth) {
  ZoomAndFit();
  const BoundingBox before = Displayed();
  ComPtr<IGeoEnvelope> empty = MakeEnvelope(0, 0, 0, 1, 1, 1);
  empty->SetEmpty();
  EXPECT_EQ(camera->SetOrthoExtent(nullptr), E_INVALIDARG);
  EXPECT_EQ(camera->SetOrthoExtent(empty.get()), E_INVALIDARG);
  EXPECT_EQ(camera->SetOrthoExtent(MakeEnvelope(20, 0, 0, 20, 100, 0).get()), E_INVALIDARG);
  EXPECT_EQ(camera->SetOrthoExtent(MakeEnvelope(0, 0, 0, INFINITY, 100, 0).get()), E_INVALIDARG);
  EXPECT_EQ(camera->SetOrthoExtent(MakeEnvelope(NAN, 0, 0, 10, 100, 0).get()), E_INVALIDARG);
  const BoundingBox after = Displayed();
  ExpectRectNear(before, after, 0);
  EXPECT_EQ(Scale(), 6);
  // The projection still follows the scene.
  WKSPointZ origin{0, 0, 0};
  ASSERT_EQ(camera->SetupProjection(MakeEnvelope(0, 0, 0, 200, 200, 10).get(), &origin), S_OK);
  EXPECT_DOUBLE_EQ(Scale(), 3);
}

// Before any extent the displayed width is 0: there is no zoom ratio, nothing changes.
TEST_F(OrthoTest, SetOrthoExtentWithoutDisplayedWidthChangesNothing) {
  EXPECT_EQ(camera->SetOrthoExtent(MakeEnvelope(0, 0, 0, 10, 10, 0).get()), S_FALSE);
  EXPECT_EQ(Scale(), 1);
  const BoundingBox d = Displayed();
  ExpectRectNear(RectBox(0, 0, 0, 0), d, 0);
}

TEST_F(OrthoTest, NullArgumentsAreRefused) {
  ComPtr<IGeoEnvelope> view = MakeEnvelope(0, 0, 0, 0, 0, 0);
  double s = 0;
  EXPECT_EQ(camera->ComputeOrthoExtent(nullptr, view.get(), &s), E_POINTER);
  EXPECT_EQ(camera->ComputeOrthoExtent(scene.get(), nullptr, &s), E_POINTER);
  EXPECT_EQ(camera->ComputeOrthoExtent(scene.get(), view.get(), nullptr), E_POINTER);
  EXPECT_EQ(camera->GetOrthoExtent(nullptr), E_POINTER);
  EXPECT_EQ(camera->GetOrthoScale(nullptr), E_POINTER);
  ZoomAndFit();
  const GlSnapshot before = SetSentinelState();
  EXPECT_EQ(camera->SetupProjection(scene.get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(camera->ApplyProjection(scene.get(), nullptr), E_INVALIDARG);
  WKSPointZ notANumber{NAN, 0, 0};
  EXPECT_EQ(camera->SetupProjection(scene.get(), &notANumber), E_INVALIDARG);
  EXPECT_TRUE(StateUnchanged(before));
}

}  // namespace
}  // namespace camera_gl_test
