// The camera's state in orthographic mode: observer and target both stand for the centre
// of the top view, and the view is defined once it has an extent.
#include "camera_support.h"

#include "obcore/obcore.h"

namespace camera_test {
namespace {

class CameraOrthoStateTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  }
};

TEST_F(CameraOrthoStateTest, ObserverAndTargetAreTheOrthoCentreWithZZero) {
  ASSERT_EQ(camera->SetObserver(MakePoint(10, 20, 30).get()), S_OK);
  ExpectNear({10, 20, 0}, Observer(camera.get()), 0);
  ExpectNear({10, 20, 0}, Target(camera.get()), 0);
  ASSERT_EQ(camera->SetTarget(MakePoint(-4, 8, 99).get()), S_OK);
  ExpectNear({-4, 8, 0}, Observer(camera.get()), 0);
  ExpectNear({-4, 8, 0}, Target(camera.get()), 0);
}

// The perspective fields are kept aside: they come back with the projection type.
TEST_F(CameraOrthoStateTest, PerspectiveFieldsAreKeptSideBySide) {
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionPerspective), S_OK);
  Place(camera.get(), {1, 2, 3}, {4, 5, 6});
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(50, 60, 70).get()), S_OK);
  ExpectNear({50, 60, 0}, Observer(camera.get()), 0);
  ComPtr<ICameraInternal> internal = camera.query<ICameraInternal>();
  WKSPointZ observer{}, target{};
  EXPECT_EQ(internal->GetObserverPoint(&observer), S_OK);
  EXPECT_EQ(internal->GetTargetPoint(&target), S_OK);
  EXPECT_EQ(observer, (WKSPointZ{1, 2, 3}));
  EXPECT_EQ(target, (WKSPointZ{4, 5, 6}));
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionPerspective), S_OK);
  ExpectNear({1, 2, 3}, Observer(camera.get()), 0);
  ExpectNear({4, 5, 6}, Target(camera.get()), 0);
}

TEST_F(CameraOrthoStateTest, ANewOrthoCentreIsEmpty) {
  ComPtr<IGeoPoint> p;
  ASSERT_EQ(camera->GetObserver(p.put()), S_OK);
  VARIANT_BOOL empty = VARIANT_FALSE;
  p->IsEmpty(&empty);
  EXPECT_EQ(empty, VARIANT_TRUE);
}

TEST_F(CameraOrthoStateTest, DefinedOnceAnExtentIsGivenUndefinedWithoutOne) {
  VARIANT_BOOL defined = VARIANT_TRUE;
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_FALSE);
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_TRUE);
  ASSERT_EQ(camera->ZoomToExtent(nullptr), S_OK);
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_FALSE);
  ASSERT_EQ(camera->ZoomToExtent(ObCreate<IGeoEnvelope>(CLSID_EnvelopeGeometry).get()), S_OK);
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_FALSE);
}

// A zero view offset in this mode resets the top view instead of emptying the target.
TEST_F(CameraOrthoStateTest, SetAzimuthOnAZeroOffsetResetsTheTopView) {
  ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  ASSERT_EQ(camera->SetAzimuth(90), S_OK);
  VARIANT_BOOL defined = VARIANT_TRUE;
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_FALSE);
}

}  // namespace
}  // namespace camera_test
