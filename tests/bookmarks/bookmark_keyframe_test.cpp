// The camera keyframe's answers: typed values, active flags, apply, capture and refresh,
// and the view change distance.
#include "bookmarks_support.h"
#include "camera_only.h"

#include "stratix/interfaces/classes.h"

#include <cmath>
#include <ostream>

namespace bookmark_test {
namespace {

using CameraKeyframe = BookmarkTest;

// ---- Typed values -----------------------------------------------------------------------

TEST_F(CameraKeyframe, TypedGettersAnswerOnlyTheirIndices) {
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  // The value 42 is one that no getter below should hand out, so a write by a refused call can be
  // seen.
  LONG l = 42;
  double d = 42;
  VARIANT_BOOL b = 42;
  // The walk covers the eight properties 0 to 7 and one index beyond either end.
  for (LONG index = -1; index <= 8; ++index) {
    EXPECT_EQ(k->GetLongValue(index, &l), S_FALSE);
    EXPECT_EQ(k->GetBooleanValue(index, &b), S_FALSE);
    EXPECT_EQ(k->GetEnumValue(index, &l), index == 0 ? S_OK : S_FALSE);
    // The angles, the distance and the view angle, 2 to 6, are the properties held as doubles.
    const bool isDouble = index >= 2 && index <= 6;
    EXPECT_EQ(k->GetDoubleValue(index, &d), isDouble ? S_OK : S_FALSE);
    ComPtr<IGeoPoint> point;
    EXPECT_EQ(k->GetPointValue(index, point.put()), index == 1 ? S_OK : S_FALSE);
    // A refused index must leave the out-pointer empty as well as answer S_FALSE.
    EXPECT_EQ(bool(point), index == 1);
    ComPtr<IGeoEnvelope> envelope;
    EXPECT_EQ(k->GetEnvelopeValue(index, envelope.put()), index == 7 ? S_OK : S_FALSE);
    ComPtr<IHostColor> color;
    EXPECT_EQ(k->GetColorValue(index, color.put()), S_FALSE);
    // A null out-argument is E_POINTER at every index.
    EXPECT_EQ(k->GetLongValue(index, nullptr), E_POINTER);
    EXPECT_EQ(k->GetEnumValue(index, nullptr), E_POINTER);
    EXPECT_EQ(k->GetDoubleValue(index, nullptr), E_POINTER);
    EXPECT_EQ(k->GetBooleanValue(index, nullptr), E_POINTER);
    EXPECT_EQ(k->GetPointValue(index, nullptr), E_POINTER);
    EXPECT_EQ(k->GetEnvelopeValue(index, nullptr), E_POINTER);
    EXPECT_EQ(k->GetColorValue(index, nullptr), E_POINTER);
  }
  // GetEnumValue wrote this at index 0. It is still 1 after the later rounds, so neither
  // GetLongValue nor a refused GetEnumValue wrote to it.
  EXPECT_EQ(l, 1);  // the projection type of a new bookmark
  EXPECT_EQ(b, 42);  // untouched
}

TEST_F(CameraKeyframe, NewBookmarkValues) {
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  EXPECT_EQ(EnumValue(k.get(), 0), 1);
  for (LONG i = 2; i <= 6; ++i) EXPECT_EQ(DoubleValue(k.get(), i), 0);
  // The unset ortho box is marked by NaN in xmin; the other members read here are plain zeros, so
  // emptiness cannot be told from them.
  const BoundingBox ortho = EnvelopeValue(k.get(), 7);
  EXPECT_TRUE(std::isnan(ortho.xmin));
  EXPECT_EQ(ortho.ymin, 0);
  EXPECT_EQ(ortho.zmax, 0);
  // All eight flags start out active, although the projection is perspective and the ortho extent
  // has no value yet.
  EXPECT_EQ(ActiveProperties(k.get()), (std::vector<LONG>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CameraKeyframe, TypedSettersStoreCopies) {
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  ComPtr<IGeoPoint> point = MakePoint({1, 2, 3});
  ASSERT_EQ(k->SetPointValue(1, point.get()), S_OK);
  // Moves the caller's point after the call. The keyframe must still answer (1, 2, 3), which it
  // can do only if it took a copy.
  point->PutCoords(9, 9);
  ExpectNear({1, 2, 3}, PointValue(k.get(), 1), 0);
  ComPtr<IGeoPoint> handed;
  ASSERT_EQ(k->GetPointValue(1, handed.put()), S_OK);
  VARIANT_BOOL aware = VARIANT_FALSE;
  // The point handed out must be Z-aware, so that its height counts as part of the coordinates.
  As<IGeoZAware>(handed.get())->GetZAware(&aware);
  EXPECT_EQ(aware, VARIANT_TRUE);
  // The same in the other direction: changing the point that was handed out must not reach the
  // keyframe.
  handed->PutZ(100);
  ExpectNear({1, 2, 3}, PointValue(k.get(), 1), 0);

  ASSERT_EQ(k->SetEnvelopeValue(7, MakeEnvelope({-1, -2, -3, 4, 5, 6}).get()), S_OK);
  ExpectNear({-1, -2, -3, 4, 5, 6}, EnvelopeValue(k.get(), 7), 0);

  // Each index gets a value of its own, 20 to 60, so two properties that share or swap their
  // storage would be noticed.
  for (LONG i = 2; i <= 6; ++i) ASSERT_EQ(k->SetDoubleValue(i, 10.0 * i), S_OK);
  for (LONG i = 2; i <= 6; ++i) EXPECT_EQ(DoubleValue(k.get(), i), 10.0 * i);
  // The projection type is stored unchecked.
  ASSERT_EQ(k->SetEnumValue(0, 9), S_OK);
  EXPECT_EQ(EnumValue(k.get(), 0), 9);
}

TEST_F(CameraKeyframe, TypedSettersRefuseOtherIndices) {
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  ComPtr<IGeoPoint> point = MakePoint({1, 1, 1});
  ComPtr<IGeoEnvelope> envelope = MakeEnvelope({0, 0, 0, 1, 1, 1});
  ComPtr<IHostColor> color = ObCreate<IHostColor>(CLSID_RgbColor);
  // A selection of indices: both outer neighbours of 0 to 7, the places of the enum, the point and
  // the envelope, and one double. Each setter is spared the indices it accepts by the conditions
  // below.
  for (LONG index : {-1, 0, 1, 3, 7, 8}) {
    EXPECT_EQ(k->SetLongValue(index, 5), S_FALSE);
    EXPECT_EQ(k->SetBooleanValue(index, VARIANT_TRUE), S_FALSE);
    EXPECT_EQ(k->SetColorValue(index, color.get()), S_FALSE);
    if (index != 0) {
      EXPECT_EQ(k->SetEnumValue(index, 2), S_FALSE);
    }
    if (index < 2 || index > 6) {
      EXPECT_EQ(k->SetDoubleValue(index, 5), S_FALSE);
    }
    if (index != 1) {
      EXPECT_EQ(k->SetPointValue(index, point.get()), S_FALSE);
    }
    if (index != 7) {
      EXPECT_EQ(k->SetEnvelopeValue(index, envelope.get()), S_FALSE);
    }
    // A null object is refused at any index.
    EXPECT_EQ(k->SetPointValue(index, nullptr), E_INVALIDARG);
    EXPECT_EQ(k->SetEnvelopeValue(index, nullptr), E_INVALIDARG);
    EXPECT_EQ(k->SetColorValue(index, nullptr), E_INVALIDARG);
  }
  // SetLongValue tried to put 5 at index 0 and at index 3; neither stored anything.
  EXPECT_EQ(EnumValue(k.get(), 0), 1);
  EXPECT_EQ(DoubleValue(k.get(), 3), 0);
}

// ---- Active flags -------------------------------------------------------------------------

TEST_F(CameraKeyframe, ActiveFlagIndicesOutsideTheTableFail) {
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  VARIANT_BOOL active = 0;
  for (LONG index : {-1, 8, 100}) {
    EXPECT_EQ(k->GetPropertyActive(index, &active), E_FAIL);
    // The index is checked before the out-pointer, so a null pointer with a bad index still gives
    // E_FAIL. With a good index, below, the same null gives E_POINTER.
    EXPECT_EQ(k->GetPropertyActive(index, nullptr), E_FAIL);
    EXPECT_EQ(k->SetPropertyActive(index, VARIANT_TRUE), E_FAIL);
  }
  EXPECT_EQ(k->GetPropertyActive(0, nullptr), E_POINTER);
  EXPECT_EQ(k->SetActiveProperties(nullptr), E_INVALIDARG);
  EXPECT_EQ(k->GetActiveProperties(nullptr), E_POINTER);
  // A flag takes the value as given.
  ASSERT_EQ(k->SetPropertyActive(4, 5), S_OK);
  ASSERT_EQ(k->GetPropertyActive(4, &active), S_OK);
  EXPECT_EQ(active, 5);
}

// One call of SetActiveProperties on a new bookmark, whose flags all start active: the projection
// it holds, the list passed, the answer and the flags left on.
struct ActiveCase {
  LONG projectionType;
  std::vector<LONG> list;
  HRESULT result;
  std::vector<LONG> active;
};

// A label of the case, in the test names and failure messages (not the bytes of the case).
void PrintTo(const ActiveCase& c, std::ostream* os) {
  *os << "projection " << c.projectionType << " list";
  if (c.list.empty()) *os << " empty";
  for (LONG v : c.list) *os << ' ' << v;
}

class SetActiveProperties : public BookmarkTest,
                            public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(SetActiveProperties, ListThenProjectionCutDown) {
  const ActiveCase c = GetParam();
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  // The projection has to be in place before the list is set, since the cut-down goes by the type
  // the keyframe holds at that moment.
  k->SetEnumValue(0, c.projectionType);
  ComPtr<ILongArray> list = MakeLongList({});
  for (LONG v : c.list) list->Add(v);
  EXPECT_EQ(k->SetActiveProperties(list.get()), c.result);
  EXPECT_EQ(ActiveProperties(k.get()), c.active);
}

// The list replaces the old flags: {2, 4} leaves just these two. Then the projection cuts down:
// {7, 0, 3} becomes {0, 3} in perspective, which drops the extent 7, and {0, 7} in ortho, which
// drops 1 to 6. In the first failing case 1 stays on although the projection is orthographic,
// because the walk ended at 9 before the cut-down.
INSTANTIATE_TEST_SUITE_P(
    Lists, SetActiveProperties,
    ::testing::Values(ActiveCase{1, {2, 4}, S_OK, {2, 4}},
                      ActiveCase{2, {2, 4}, S_OK, {}},
                      ActiveCase{1, {7, 0, 3}, S_OK, {0, 3}},
                      ActiveCase{2, {7, 0, 3}, S_OK, {0, 7}},
                      ActiveCase{1, {}, S_OK, {}},
                      // An index outside 0..7 stops the walk; no cut-down follows.
                      ActiveCase{2, {1, 9, 2}, E_FAIL, {1}},
                      ActiveCase{1, {7, -1}, E_FAIL, {7}}));

// ---- Apply -----------------------------------------------------------------------------------

TEST_F(CameraKeyframe, ApplyWritesOnlyActivePerspectiveProperties) {
  ComPtr<ICamera3> camera = PerspectiveCamera({0, -100, 100}, {0, 0, 0}, 0, 55);
  // Every value differs from the camera's starting view, so each property shows on its own whether
  // it was written.
  ComPtr<IKeyframe> k = PerspectiveKeyframe({{5, 5, 5}, 90, 30, 10, 50, 20});
  k->SetPropertyActive(1, VARIANT_FALSE);  // target stays
  k->SetPropertyActive(6, VARIANT_FALSE);  // view angle stays
  ASSERT_EQ(k->ApplyToObject(nullptr, ObjectArg(camera.get()).get()), S_OK);
  ExpectNear({0, 0, 0}, Target(camera.get()), 1e-12);
  EXPECT_NEAR(Azimuth(camera.get()), 90, 1e-9);
  EXPECT_NEAR(Inclination(camera.get()), 30, 1e-9);
  EXPECT_NEAR(Roll(camera.get()), 10, 0);
  EXPECT_NEAR(Distance(camera.get()), 50, 1e-9);
  // The keyframe's 20 was held back by its cleared flag.
  EXPECT_EQ(ViewAngle(camera.get()), 55);
}

TEST_F(CameraKeyframe, ApplyOfOrthoKeyframeWithoutExtentFlagSetsOnlyTheProjection) {
  ComPtr<ICamera3> camera = PerspectiveCamera({0, -100, 100}, {1, 2, 3}, 0, 55);
  // The camera's ortho view, set while it was orthographic, must not move either.
  camera->SetProjectionType(CameraProjectionOrtho);
  camera->ZoomToExtent(MakeEnvelope({0, 0, 0, 10, 10, 1}).get());
  camera->SetProjectionType(CameraProjectionPerspective);
  // Both points are read after the switch back to perspective, so they are the state that
  // ApplyToObject finds.
  const WKSPointZ target = TargetPoint(camera.get());
  const WKSPointZ observer = ObserverPoint(camera.get());

  // The keyframe's box is far from the camera's own, so a write despite the cleared flag could not
  // pass for the old extent.
  ComPtr<IKeyframe> k = OrthoKeyframe({100, 100, 0, 200, 200, 5});
  ASSERT_EQ(k->SetPropertyActive(7, VARIANT_FALSE), S_OK);
  ASSERT_EQ(k->ApplyToObject(nullptr, ObjectArg(camera.get()).get()), S_OK);
  // The projection type has its own flag, 0, and is written although the extent is held back.
  EXPECT_EQ(ProjectionType(camera.get()), CameraProjectionOrtho);
  ExpectNear({0, 0, 0, 10, 10, 1}, OrthoExtent(camera.get()), 0);
  ExpectNear(target, TargetPoint(camera.get()), 0);
  ExpectNear(observer, ObserverPoint(camera.get()), 0);
}

TEST_F(CameraKeyframe, ApplyOfOrthoKeyframeSetsTheExtentWithExaggeration) {
  ComPtr<ICamera3> camera = OrthoCamera({0, 0, 0, 10, 10, 1}, 3);
  ComPtr<IKeyframe> k = OrthoKeyframe({20, 20, 1, 60, 60, 2});
  ASSERT_EQ(k->ApplyToObject(nullptr, ObjectArg(camera.get()).get()), S_OK);
  // The camera's exaggeration of 3 applies to heights alone: z 1 and 2 become 3 and 6, while x and
  // y arrive unchanged.
  ExpectNear({20, 20, 3, 60, 60, 6}, OrthoExtent(camera.get()), 1e-9);
}

// ---- Object arguments ----------------------------------------------------------------------

TEST_F(CameraKeyframe, ObjectArgumentsMustBeCameras) {
  ComPtr<IKeyframe> k = PerspectiveKeyframe({{0, 0, 0}, 0, 10, 0, 10, 50});
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 3;
  // Three ways to be no camera: a number, an object variant that holds a null pointer, and a real
  // object of another class.
  Variant nothing(static_cast<IUnknown*>(nullptr));
  Variant notCamera = ObjectArg(MakePoint({0, 0, 0}).get());
  for (const VARIANT* object :
       std::initializer_list<const VARIANT*>{&number, &nothing.get(), &notCamera.get()}) {
    EXPECT_EQ(k->ApplyToObject(nullptr, *object), E_INVALIDARG);
    EXPECT_EQ(k->RefreshObject(nullptr, *object), E_INVALIDARG);
    EXPECT_EQ(k->CaptureFromObject(nullptr, *object), E_INVALIDARG);
  }
}

TEST_F(CameraKeyframe, ContainerNeutralFaceNeedsAScene) {
  ComPtr<IKxKeyframe> kx = As<IKxKeyframe>(NewBookmark().get());
  ComPtr<ICamera3> camera = PerspectiveCamera({0, -10, 10}, {0, 0, 0});
  const Variant object = ObjectArg(camera.get());
  // The object is a usable camera here, so the refusal comes from the first argument: null is no
  // scene, and neither is a camera.
  EXPECT_EQ(kx->ApplyToObject(nullptr, object.get()), E_INVALIDARG);
  EXPECT_EQ(kx->ApplyToObject(camera.get(), object.get()), E_INVALIDARG);
  EXPECT_EQ(kx->CaptureFromObject(nullptr, object.get()), E_INVALIDARG);
  EXPECT_EQ(kx->RefreshObject(nullptr, object.get()), E_INVALIDARG);
  EXPECT_EQ(kx->Interpolate(nullptr, nullptr, object.get(), 2, 0, kx.get(), nullptr, nullptr),
            E_INVALIDARG);
}

// ---- Capture and refresh ----------------------------------------------------------------

struct CaptureFlagsCase {
  bool ortho;
  // One entry for each property, in index order from 0 to 7.
  std::vector<bool> flags;
};

void PrintTo(const CaptureFlagsCase& c, std::ostream* os) {
  *os << (c.ortho ? "ortho" : "perspective");
}

class CaptureFromObject : public BookmarkTest,
                          public ::testing::WithParamInterface<CaptureFlagsCase> {};

TEST_P(CaptureFromObject, CutsFlagsDownToTheCapturedProjection) {
  const CaptureFlagsCase c = GetParam();
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  k->SetPropertyActive(0, VARIANT_FALSE);  // flag 0 is never touched by the cut-down
  ComPtr<ICamera3> camera = c.ortho ? OrthoCamera({0, 0, 0, 5, 5, 1})
                                    : PerspectiveCamera({0, -10, 10}, {0, 0, 0});
  ASSERT_EQ(k->CaptureFromObject(nullptr, ObjectArg(camera.get()).get()), S_OK);
  EXPECT_EQ(ActiveFlags(k.get()), c.flags);
}

// Of a new bookmark's flags an ortho capture leaves 7 and a perspective capture 1 to 6. Entry 0 is
// false in both because the test itself switched it off and the capture does not turn it on again.
INSTANTIATE_TEST_SUITE_P(
    Projections, CaptureFromObject,
    ::testing::Values(
        CaptureFlagsCase{true, {false, false, false, false, false, false, false, true}},
        CaptureFlagsCase{false, {false, true, true, true, true, true, true, false}}));

TEST_F(CameraKeyframe, CaptureOfUndefinedCameraStillCutsDown) {
  ComPtr<IKeyframe> k = OrthoKeyframe({0, 0, 0, 1, 1, 1});
  ComPtr<ICamera3> undefined = NewCamera();
  // Nothing could be captured, so the cut-down goes by the projection the keyframe already had:
  // this one is orthographic and keeps 0 and 7, while the new bookmark below is in perspective and
  // loses only 7.
  EXPECT_EQ(k->CaptureFromObject(nullptr, ObjectArg(undefined.get()).get()), S_FALSE);
  EXPECT_EQ(ActiveProperties(k.get()), (std::vector<LONG>{0, 7}));
  // A non-camera: E_INVALIDARG, and the cut-down runs all the same.
  ComPtr<IKeyframe> p = KeyframeOf(NewBookmark().get());
  EXPECT_EQ(p->CaptureFromObject(nullptr, ObjectArg(MakePoint({0, 0, 0}).get()).get()),
            E_INVALIDARG);
  EXPECT_EQ(ActiveProperties(p.get()), (std::vector<LONG>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(CameraKeyframe, RefreshRecomputesTheUpDirection) {
  ComPtr<ICamera3> camera = PerspectiveCamera({0, -1, 1}, {0, 0, 0});
  // Refreshing is what the test relies on to bring the up direction in line with this new roll.
  camera->SetRollAngle(90);
  ComPtr<IKeyframe> k = KeyframeOf(NewBookmark().get());
  ASSERT_EQ(k->RefreshObject(nullptr, ObjectArg(camera.get()).get()), S_OK);
  ComPtr<IGeoVector3D> up;
  ASSERT_EQ(camera->GetUpDirection(up.put()), S_OK);
  double x = 0, y = 0, z = 0;
  up->QueryComponents(&x, &y, &z);
  // Rolled by 90 degrees the up direction lies horizontal.
  EXPECT_NEAR(z, 0, 1e-12);
  // The line of sight lies in the plane x = 0, so a quarter turn about it puts the up direction
  // along the x axis. The test leaves open to which side.
  EXPECT_NEAR(std::fabs(x), 1, 1e-12);
}

// ---- GetViewChangeDistance ----------------------------------------------------------------

TEST_F(CameraKeyframe, ViewChangeDistanceArguments) {
  ComPtr<IKeyframe> k = PerspectiveKeyframe({{0, 0, 0}, 0, 10, 0, 10, 50});
  ComPtr<IKxKeyframeViewPriv> view = As<IKxKeyframeViewPriv>(k.get());
  ComPtr<ICamera3> camera = PerspectiveCamera({0, -10, 10}, {0, 0, 0});
  // A marker that shows which refusals happen before the result is touched.
  double distance = 7;
  EXPECT_EQ(view->GetViewChangeDistance(camera.get(), k.get(), nullptr, nullptr), E_POINTER);
  EXPECT_EQ(view->GetViewChangeDistance(nullptr, k.get(), nullptr, &distance), E_INVALIDARG);
  EXPECT_EQ(view->GetViewChangeDistance(k.get(), k.get(), nullptr, &distance), E_INVALIDARG);
  // With a null or a wrong camera the result is not written and keeps its 7.
  EXPECT_EQ(distance, 7);
  EXPECT_EQ(view->GetViewChangeDistance(camera.get(), nullptr, nullptr, &distance), E_INVALIDARG);
  // Once the camera is accepted the result is set to 0, before the other keyframe is checked. A
  // caller therefore finds 0 and not the old value when that check fails.
  EXPECT_EQ(distance, 0);
  EXPECT_EQ(view->GetViewChangeDistance(camera.get(), camera.get(), nullptr, &distance),
            E_INVALIDARG);
}

TEST_F(CameraKeyframe, ViewChangeDistanceBetweenViews) {
  const PerspectiveView a{{0, 0, 0}, 0, 0, 0, 10, 50};
  // Against the first view the target moves by (3, 4, 0), a length of 5, and the distance doubles
  // from 10 to 20.
  const PerspectiveView b{{3, 4, 0}, 0, 0, 0, 20, 50};
  ComPtr<IKeyframe> ka = PerspectiveKeyframe(a);
  ComPtr<IKeyframe> same = PerspectiveKeyframe(a);
  ComPtr<IKeyframe> kb = PerspectiveKeyframe(b);
  ComPtr<IKeyframe> ortho = OrthoKeyframe({0, 0, 0, 10, 10, 1});
  ComPtr<IKeyframe> ortho2 = OrthoKeyframe({5, 5, 0, 15, 15, 1});
  ComPtr<ICamera3> camera = PerspectiveCamera({0, -50, 50}, {0, 0, 0});
  // The ortho view needs a base extent in the camera before SetOrthoExtent can show one.
  camera->SetProjectionType(CameraProjectionOrtho);
  camera->ZoomToExtent(MakeEnvelope({0, 0, 0, 10, 10, 1}).get());
  camera->SetProjectionType(CameraProjectionPerspective);

  struct Case {
    IKeyframe* from;
    IKeyframe* to;
    // Equal views give the small constant 0.0001 instead of zero, and a change of projection gives
    // 0.001 in both directions. sqrt(205) + 5 is about 19.32. The two ortho boxes are shifted by
    // (5, 5), a move of sqrt(50) that counts twice, about 14.14.
    double expected;
  };
  // a: observer at azimuth 0, inclination 0, distance 10 from the target: (0, 10, 0);
  // b: (3, 24, 0) about (3, 4, 0). Observer moves sqrt(9 + 196), the target 5.
  const Case cases[] = {{ka.get(), same.get(), 0.0001},
                        {ka.get(), ortho.get(), 0.001},
                        {ortho.get(), ka.get(), 0.001},
                        {ka.get(), kb.get(), std::sqrt(205.0) + 5},
                        {ortho.get(), ortho2.get(), 2 * std::sqrt(50.0)}};
  for (const Case& c : cases) {
    // No distance is negative, so a call that reports success without writing a result would fail
    // the comparison.
    double distance = -1;
    ASSERT_EQ(As<IKxKeyframeViewPriv>(c.from)->GetViewChangeDistance(camera.get(), c.to, nullptr,
                                                                      &distance),
              S_OK);
    EXPECT_NEAR(distance, c.expected, 1e-9);
  }
  // The camera is left in the other keyframe's view.
  EXPECT_EQ(ProjectionType(camera.get()), CameraProjectionOrtho);
}

}  // namespace
}  // namespace bookmark_test
