// The camera's plain state: defaults, the projection type and roll rules, colour,
// viewport and field angle, null out-arguments.
#include "camera_support.h"

#include "stratix/host/geometry.h"
#include "stratix/host/scene.h"

#include <array>

#include <cmath>
#include <limits>

namespace camera_test {
namespace {

using CameraStateTest = CameraTest;

// Out variables start at values other than the expected defaults, so a getter that returns S_OK
// without writing fails here.
TEST_F(CameraStateTest, NewCameraDefaults) {
  VARIANT_BOOL defined = VARIANT_TRUE;
  EXPECT_EQ(camera->IsDefined(&defined), S_FALSE);
  EXPECT_EQ(defined, VARIANT_FALSE);

  double value = -1;
  EXPECT_EQ(camera->GetViewFieldAngle(&value), S_OK);
  EXPECT_EQ(value, 55.0);
  EXPECT_EQ(camera->GetRollAngle(&value), S_OK);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(Distance(camera.get()), 0.0);
  EXPECT_EQ(Azimuth(camera.get()), 0.0);

  LONG type = 0;
  EXPECT_EQ(camera->GetProjectionType(&type), S_OK);
  EXPECT_EQ(type, CameraProjectionPerspective);

  float r = 0, g = 0, b = 0;
  EXPECT_EQ(camera->GetColor(&r, &g, &b), S_OK);
  // Colour components are floats, so the expected values need the f suffix: the double 0.1 is a
  // different number from 0.1f and the exact comparison would fail.
  EXPECT_EQ(r, 0.1f);
  EXPECT_EQ(g, 0.2f);
  EXPECT_EQ(b, 0.4f);

  LONG x = -1, y = -1, w = -1, h = -1;
  EXPECT_EQ(camera->GetViewport(&x, &y, &w, &h), S_OK);
  EXPECT_EQ((std::array<LONG, 4>{x, y, w, h}), (std::array<LONG, 4>{0, 0, 1, 1}));

  ComPtr<ICameraInternal> internal = camera.query<ICameraInternal>();
  ASSERT_TRUE(internal);
  EXPECT_EQ(internal->GetVerticalExaggeration(&value), S_OK);
  EXPECT_EQ(value, 1.0);
  // Starts as a real point, so the first IsEmpty check proves that GetObserverPoint wrote it.
  WKSPointZ p{1, 2, 3};
  EXPECT_EQ(internal->GetObserverPoint(&p), S_OK);
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_EQ(internal->GetTargetPoint(&p), S_OK);
  EXPECT_TRUE(p.IsEmpty());
}

// The point handed out for an empty observer is a new, z-aware, empty point.
TEST_F(CameraStateTest, ObserverOfANewCameraIsANewEmptyZAwarePoint) {
  ComPtr<IGeoPoint> first, second;
  ASSERT_EQ(camera->GetObserver(first.put()), S_OK);
  ASSERT_EQ(camera->GetTarget(second.put()), S_OK);
  ASSERT_TRUE(first && second);
  // Different pointers show that observer and target do not share one empty object, which a caller
  // could fill in for both at once.
  EXPECT_NE(first.get(), second.get());
  VARIANT_BOOL empty = VARIANT_FALSE, aware = VARIANT_FALSE;
  EXPECT_EQ(first->IsEmpty(&empty), S_OK);
  EXPECT_EQ(empty, VARIANT_TRUE);
  ComPtr<IGeoZAware> zAware = first.query<IGeoZAware>();
  ASSERT_TRUE(zAware);
  EXPECT_EQ(zAware->GetZAware(&aware), S_OK);
  EXPECT_EQ(aware, VARIANT_TRUE);
}

// Changes the observer it was given to x 100, y 100 and then reads the camera again. The tolerance
// of 0 asks for the original coordinates exactly.
TEST_F(CameraStateTest, PointsHandedOutAreCopies) {
  Place(camera.get(), {1, 2, 3}, {4, 5, 6});
  ComPtr<IGeoPoint> observer;
  ASSERT_EQ(camera->GetObserver(observer.put()), S_OK);
  observer->PutCoords(100, 100);
  ExpectNear({1, 2, 3}, Observer(camera.get()), 0);
  ExpectNear({4, 5, 6}, Target(camera.get()), 0);
}

// Only 2 is kept as it is. Anything else, including 0, negative numbers and both ends of the
// 32-bit range, is stored as 1, and the setter still returns S_OK.
TEST_F(CameraStateTest, ProjectionTypeIsAlwaysOneOrTwo) {
  const struct {
    LONG given, stored;
  } cases[] = {{0, 1}, {3, 1}, {-5, 1}, {1, 1}, {2, 2}, {INT32_MAX, 1}, {INT32_MIN, 1}};
  for (const auto& c : cases) {
    // Back to 2 before each case, so a 1 read afterwards must come from the call under test and
    // not from the case before.
    ASSERT_EQ(camera->SetProjectionType(2), S_OK);
    EXPECT_EQ(camera->SetProjectionType(c.given), S_OK);
    LONG type = 0;
    EXPECT_EQ(camera->GetProjectionType(&type), S_OK);
    EXPECT_EQ(type, c.stored) << "set " << c.given;
  }
}

// Whole turns are taken off until the roll lies in the closed range -180 to 180: 190 - 360 = -170
// and 725 - 720 = 5. Both ends belong to the range and keep their sign, so 540 gives 180 but -540
// gives -180.
TEST_F(CameraStateTest, RollIsNormalisedIntoPlusMinus180AndStoredSo) {
  const struct {
    double given, reported;
  } cases[] = {{190, -170}, {-540, -180}, {180, 180}, {-180, -180}, {540, 180},
               {-190, 170}, {360, 0},     {725, 5},   {-725, -5},   {45.5, 45.5}};
  for (const auto& c : cases) {
    ASSERT_EQ(camera->SetRollAngle(c.given), S_OK);
    double roll = 0;
    EXPECT_EQ(camera->GetRollAngle(&roll), S_OK);
    EXPECT_EQ(roll, c.reported) << "roll " << c.given;
    EXPECT_EQ(camera->GetRollAngle(&roll), S_OK);  // stored back: the same once more
    EXPECT_EQ(roll, c.reported) << "roll " << c.given;
  }
}

// Huge rolls are normalised at once instead of in steps of 360.
TEST_F(CameraStateTest, HugeRollIsNormalisedWithoutLooping) {
  // Neighbouring doubles near 1e300 lie far more than 360 apart, so subtracting 360 would leave
  // the value unchanged and a loop doing so would never end. Only the range of the result is
  // checked, not a particular angle.
  ASSERT_EQ(camera->SetRollAngle(1e300), S_OK);
  // Outside the accepted range, so an unwritten result fails the upper bound.
  double roll = 1000;
  EXPECT_EQ(camera->GetRollAngle(&roll), S_OK);
  EXPECT_GE(roll, -180);
  EXPECT_LE(roll, 180);
}

// -1 and 7.25 lie outside the usual 0 to 1 range and must come back unclamped. All three numbers
// are exact in a float, so they can be compared with ==.
TEST_F(CameraStateTest, ColourIsStoredAsGiven) {
  ASSERT_EQ(camera->SetColor(0.5f, -1.0f, 7.25f), S_OK);
  float r = 0, g = 0, b = 0;
  EXPECT_EQ(camera->GetColor(&r, &g, &b), S_OK);
  EXPECT_EQ(r, 0.5f);
  EXPECT_EQ(g, -1.0f);
  EXPECT_EQ(b, 7.25f);
}

// Out-arguments the camera does not check are still never written through null.
TEST_F(CameraStateTest, UncheckedOutArgumentsToleratesNull) {
  float g = 0;
  // The one valid pointer sits between two nulls: skipping a null must not stop the remaining
  // components from being written.
  EXPECT_EQ(camera->GetColor(nullptr, &g, nullptr), S_OK);
  EXPECT_EQ(g, 0.2f);
  LONG w = 0;
  EXPECT_EQ(camera->GetViewport(nullptr, nullptr, &w, nullptr), S_OK);
  EXPECT_EQ(w, 1);
  // The answer is also carried by the return value, so a null pointer loses nothing: S_FALSE for
  // not defined, S_OK for defined.
  EXPECT_EQ(camera->IsDefined(nullptr), S_FALSE);
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  // The camera still has no observer or target. In orthographic mode it counts as defined without
  // them, so the rule tested in IsDefinedNeedsObserverTargetAndANonZeroUp is one for perspective
  // mode.
  EXPECT_EQ(camera->IsDefined(nullptr), S_OK);
}

// The calls run while the table is being built, one after another on the same perspective camera;
// the loop below only compares the saved results. Setters given a null object must answer
// E_POINTER just as the getters do.
TEST_F(CameraStateTest, NullOutArgumentsGiveEPointer) {
  ComPtr<ICameraInternal> internal = camera.query<ICameraInternal>();
  ASSERT_TRUE(internal);
  ICamera3* c = camera.get();
  const struct {
    const char* name;
    HRESULT result;
  } cases[] = {
      {"GetObserver", c->GetObserver(nullptr)},
      {"GetTarget", c->GetTarget(nullptr)},
      {"GetUpDirection", c->GetUpDirection(nullptr)},
      {"SetObserver", c->SetObserver(nullptr)},
      {"SetTarget", c->SetTarget(nullptr)},
      {"SetUpDirection", c->SetUpDirection(nullptr)},
      {"GetViewingDistance", c->GetViewingDistance(nullptr)},
      {"GetViewFieldAngle", c->GetViewFieldAngle(nullptr)},
      {"GetRollAngle", c->GetRollAngle(nullptr)},
      {"GetProjectionType", c->GetProjectionType(nullptr)},
      {"GetAzimuth", c->GetAzimuth(nullptr)},
      {"GetInclination", c->GetInclination(nullptr)},
      {"GetVerticalExaggeration", internal->GetVerticalExaggeration(nullptr)},
      {"GetObserverPoint", internal->GetObserverPoint(nullptr)},
      {"GetTargetPoint", internal->GetTargetPoint(nullptr)},
  };
  for (const auto& k : cases) EXPECT_EQ(k.result, E_POINTER) << k.name;
}

// A null out-argument in orthographic mode is refused the same way.
TEST_F(CameraStateTest, OrthoGettersRefuseNullToo) {
  // The switch comes first so that the same null checks are exercised in the other projection
  // type.
  ASSERT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  EXPECT_EQ(camera->GetObserver(nullptr), E_POINTER);
  EXPECT_EQ(camera->GetTarget(nullptr), E_POINTER);
  EXPECT_EQ(camera->SetObserver(nullptr), E_POINTER);
  EXPECT_EQ(camera->SetTarget(nullptr), E_POINTER);
}

// The offset (0, -100, 100) has length sqrt(20000), about 141.42. Moving the target to (0, -100,
// 0) leaves the offset (0, 0, 100), length 100. No update call comes in between, so each setter
// has to refresh the distance itself.
TEST_F(CameraStateTest, SetObserverAndTargetUpdateTheDistanceAtOnce) {
  Place(camera.get(), {0, -100, 100}, {0, 0, 0});
  EXPECT_NEAR(Distance(camera.get()), 141.42135623730951, 1e-12);
  ASSERT_EQ(camera->SetTarget(MakePoint(0, -100, 0).get()), S_OK);
  EXPECT_EQ(Distance(camera.get()), 100.0);
  ComPtr<ICameraInternal> internal = camera.query<ICameraInternal>();
  WKSPointZ observer{}, target{};
  EXPECT_EQ(internal->GetObserverPoint(&observer), S_OK);
  EXPECT_EQ(internal->GetTargetPoint(&target), S_OK);
  // Moving the target must leave the observer where it was; the stored points are compared
  // exactly.
  EXPECT_EQ(observer, (WKSPointZ{0, -100, 100}));
  EXPECT_EQ(target, (WKSPointZ{0, -100, 0}));
}

// The vector (0, 3, 4) has length 5; a normalising setter would hand back (0, 0.6, 0.8).
TEST_F(CameraStateTest, UpDirectionIsStoredUnnormalised) {
  ASSERT_EQ(camera->SetUpDirection(MakeVector(0, 3, 4).get()), S_OK);
  ExpectNear({0, 3, 4}, Up(camera.get()), 0);
}

// Each row leaves out or zeroes one part. The fourth row sets a zero up vector and the fifth never
// sets one, and both leave the camera undefined. The last row shows that up need not have unit
// length or be perpendicular to the line of sight.
TEST_F(CameraStateTest, IsDefinedNeedsObserverTargetAndANonZeroUp) {
  const struct {
    bool observer, target;
    WKSPointZ up;
    bool setUp;
    bool defined;
  } cases[] = {
      {true, true, {0, 0, 1}, true, true},    {false, true, {0, 0, 1}, true, false},
      {true, false, {0, 0, 1}, true, false},  {true, true, {0, 0, 0}, true, false},
      {true, true, {0, 0, 0}, false, false},  {true, true, {0.5, -2, 0}, true, true},
  };
  for (const auto& k : cases) {
    // A new camera for each row, because points set for an earlier row would otherwise still
    // count.
    ComPtr<ICamera3> c = NewCamera();
    if (k.observer) {
      ASSERT_EQ(c->SetObserver(MakePoint(1, 2, 3).get()), S_OK);
    }
    if (k.target) {
      ASSERT_EQ(c->SetTarget(MakePoint(4, 5, 6).get()), S_OK);
    }
    if (k.setUp) {
      ASSERT_EQ(c->SetUpDirection(MakeVector(k.up.X, k.up.Y, k.up.Z).get()), S_OK);
    }
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a result that was not written fails
    // in both directions.
    VARIANT_BOOL defined = 7;
    // S_FALSE is a success code too, so the exact value has to be compared; a SUCCEEDED test could
    // not tell the two answers apart.
    EXPECT_EQ(c->IsDefined(&defined), k.defined ? S_OK : S_FALSE);
    EXPECT_EQ(defined, k.defined ? VARIANT_TRUE : VARIANT_FALSE);
  }
}

// Observer on the target still counts as defined.
TEST_F(CameraStateTest, ObserverOnTheTargetIsStillDefined) {
  // The offset is zero, so it gives no viewing direction; the up vector is therefore set directly
  // instead of being derived from the view.
  Place(camera.get(), {1, 1, 1}, {1, 1, 1});
  ASSERT_EQ(camera->SetUpDirection(MakeVector(0, 0, 1).get()), S_OK);
  VARIANT_BOOL defined = VARIANT_FALSE;
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  EXPECT_EQ(defined, VARIANT_TRUE);
}

// Angles outside 0 to 180 are moved to the nearer end and still give S_OK: 200 becomes 180, -5
// becomes 0 and infinity becomes 180. The ends themselves are allowed.
TEST_F(CameraStateTest, ViewFieldAngleIsClamped) {
  const struct {
    double given, stored;
  } cases[] = {{200, 180}, {-5, 0}, {90, 90}, {180, 180}, {0, 0},
               {std::numeric_limits<double>::infinity(), 180}};
  for (const auto& k : cases) {
    ASSERT_EQ(camera->SetViewFieldAngle(k.given), S_OK);
    double fov = -1;
    EXPECT_EQ(camera->GetViewFieldAngle(&fov), S_OK);
    EXPECT_EQ(fov, k.stored) << k.given;
  }
}

// Only the height is raised from 0 to 1, which keeps width / height defined; a width of 0 stays
// and gives an aspect ratio of 0. Negative origins are stored unchanged.
TEST_F(CameraStateTest, ViewportHeightZeroIsStoredAsOne) {
  ASSERT_EQ(camera->SetViewport(3, 4, 0, 0), S_OK);
  LONG x = 0, y = 0, w = -1, h = 0;
  EXPECT_EQ(camera->GetViewport(&x, &y, &w, &h), S_OK);
  EXPECT_EQ((std::array<LONG, 4>{x, y, w, h}), (std::array<LONG, 4>{3, 4, 0, 1}));
  ASSERT_EQ(camera->SetViewport(-10, 20, 800, 600), S_OK);
  EXPECT_EQ(camera->GetViewport(&x, &y, &w, &h), S_OK);
  EXPECT_EQ((std::array<LONG, 4>{x, y, w, h}), (std::array<LONG, 4>{-10, 20, 800, 600}));
}

TEST_F(CameraStateTest, AttachToHostHandsTheHolderTheCamera) {
  struct Holder : ICameraHolder {
    HRESULT QueryInterface(REFIID, void** out) override {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT SetCamera(ICamera3* c) override {
      // Kept as a plain pointer without a reference, since it is only compared with the camera's
      // own pointer below.
      received = c;
      ++calls;
      return E_FAIL;  // ignored by the camera
    }
    ICamera3* received = nullptr;
    int calls = 0;
  } holder;
  // S_OK although SetCamera returned E_FAIL: the holder's result is not passed on.
  EXPECT_EQ(camera->AttachToHost(&holder), S_OK);
  EXPECT_EQ(holder.calls, 1);
  EXPECT_EQ(holder.received, camera.get());
  // A null host is accepted as well, and there is then no holder to call.
  EXPECT_EQ(camera->AttachToHost(nullptr), S_OK);
}

}  // namespace
}  // namespace camera_test
