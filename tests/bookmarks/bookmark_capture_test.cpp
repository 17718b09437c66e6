// Capturing a camera's view, zooming a viewer to it, and making a keyframe of it.
#include "bookmarks_support.h"
#include "camera_only.h"
#include "support/error_info.h"

#include "vistaro/model.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>

namespace bookmark_test {
namespace {

using BookmarkCapture = BookmarkTest;

// Absolute tolerance for most comparisons of coordinates and angles. Values that must come back
// untouched are compared exactly or with a tolerance of 0 instead.
constexpr double kTolerance = 1e-9;
// Turns the radians of std::atan into degrees, the unit the expected inclinations are given in:
// atan(0.5) becomes about 26.565 and atan(2) about 63.435.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Observer (0, -100, 120) over target (0, 0, 20): azimuth 180, inclination 45, distance
// 100 * sqrt(2).
const WKSPointZ kObserver{0, -100, 120};
const WKSPointZ kTarget{0, 0, 20};

// Null is an error, but a camera with no view set answers S_FALSE. That is still a success code,
// so a caller using SUCCEEDED alone would take it for a capture. The target then reads as NaN in
// all three coordinates.
TEST_F(BookmarkCapture, NullCameraAndUndefinedCamera) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  EXPECT_EQ(bookmark->CaptureCamera(nullptr), E_INVALIDARG);
  ComPtr<ICamera3> undefined = NewCamera();
  EXPECT_EQ(bookmark->CaptureCamera(undefined.get()), S_FALSE);
  ComPtr<IKeyframe> keyframe = KeyframeOf(bookmark.get());
  WKSPointZ target = PointValue(keyframe.get(), 1);
  EXPECT_TRUE(std::isnan(target.X) && std::isnan(target.Y) && std::isnan(target.Z));
}

// A host that reads the thread's error object after a refusal learns what was missing.
TEST_F(BookmarkCapture, RefusalsSayWhatIsMissing) {
  using test_support::TakeThreadError;
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  // Clears the thread's error object, so that an error left by earlier work cannot pass for the
  // one under test.
  SetErrorInfo(0, nullptr);
  struct Refusal {
    const char* name;
    // The call is stored, not run, while the table is built. Run early, a later refusal would
    // replace the thread's error before the earlier one was read.
    std::function<HRESULT()> call;
    const IID* iid;
    const char* description;
  };
  // A variant that holds a plain number where an interface is expected. Its type and value must
  // reappear in the description as "VT_I4 7". It owns no memory, so it needs no VariantClear.
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 7;
  const Refusal refusals[] = {
      {"capture", [&] { return bookmark->CaptureCamera(nullptr); }, &IID_IBookmark3D,
       "Bookmark3D.CaptureCamera: camera is null"},
      {"zoom", [&] { return bookmark->ZoomToBookmark(nullptr); }, &IID_IBookmark3D,
       "Bookmark3D.ZoomToBookmark: viewer is null"},
      {"capture from a number",
       [&] { return KeyframeOf(bookmark.get())->CaptureFromObject(nullptr, number); },
       &IID_IKeyframe, "Bookmark3D.CaptureFromObject: object is not an interface (VT_I4 7)"},
  };
  // Each error is taken straight after its call, before the next row can overwrite it. The source
  // is the same for all rows, while the interface identifier follows the face called, so the third
  // row reports IKeyframe.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.call(), E_INVALIDARG);
    const test_support::ThreadError error = TakeThreadError();
    EXPECT_EQ(error.description, r.description);
    EXPECT_EQ(error.source, "zephraStratix.Bookmark3D");
    EXPECT_EQ(error.guid, *r.iid);
  }
}

// The stored form at the camera's VE, and what it gives back at VE 1.
struct VeCase {
  double captureVe;
  // The camera's target z divided by the exaggeration: 20 / 2 = 10, and 20 / 0.5 = 40.
  double storedZ;            // target z stored
  // The tangent of the inclination is divided by the exaggeration too, so 45 degrees at 2 becomes
  // atan(1 / 2), about 26.565.
  double storedInclination;  // degrees
};

// Stable test names: the exaggeration the view is captured at.
void PrintTo(const VeCase& c, std::ostream* os) { *os << "exaggeration " << c.captureVe; }

class CaptureAtExaggeration : public BookmarkTest,
                              public ::testing::WithParamInterface<VeCase> {};

// Captures at the given exaggeration, checks the stored properties by index, then applies them to
// a camera created without one. Both halves expect the same numbers, which shows that the scaling
// is taken out at capture and not again on apply.
TEST_P(CaptureAtExaggeration, StoresViewWithoutExaggeration) {
  const VeCase c = GetParam();
  ComPtr<ICamera3> camera = PerspectiveCamera(kObserver, kTarget, 12, 40, c.captureVe);
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_EQ(bookmark->CaptureCamera(camera.get()), S_OK);

  ComPtr<IKeyframe> keyframe = KeyframeOf(bookmark.get());
  // Properties are addressed by index: 0 projection, 1 target, 2 azimuth, 3 inclination, 4 roll, 5
  // distance, 6 view angle, 7 orthographic extent.
  EXPECT_EQ(EnumValue(keyframe.get(), 0), CameraProjectionPerspective);
  ExpectNear({0, 0, c.storedZ}, PointValue(keyframe.get(), 1), kTolerance);
  EXPECT_NEAR(DoubleValue(keyframe.get(), 2), 180, kTolerance);
  EXPECT_NEAR(DoubleValue(keyframe.get(), 3), c.storedInclination, 1e-9);
  EXPECT_NEAR(DoubleValue(keyframe.get(), 4), 12, kTolerance);
  // The distance is not rescaled: 100 * sqrt(2) is expected at each exaggeration, although target
  // z and inclination change.
  EXPECT_NEAR(DoubleValue(keyframe.get(), 5), 100 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(DoubleValue(keyframe.get(), 6), 40, kTolerance);

  // Applied at VE 1, the stored values come out as they are.
  ComPtr<ICamera3> other = PerspectiveCamera({50, 50, 50}, {0, 0, 0});
  ASSERT_EQ(keyframe->ApplyToObject(nullptr, ObjectArg(other.get()).get()), S_OK);
  ExpectNear({0, 0, c.storedZ}, Target(other.get()), 1e-9);
  EXPECT_NEAR(Inclination(other.get()), c.storedInclination, 1e-9);
  // Azimuth is checked through AngleDifference, since 180 is where a signed angle wraps to -180
  // and a plain subtraction could give 360.
  EXPECT_NEAR(AngleDifference(Azimuth(other.get()), 180), 0, 1e-9);
  EXPECT_NEAR(Distance(other.get()), 100 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(Roll(other.get()), 12, kTolerance);
  EXPECT_NEAR(ViewAngle(other.get()), 40, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Exaggerations, CaptureAtExaggeration,
    ::testing::Values(VeCase{1, 20, 45},
                      // VE 2: z halved, and 45 degrees comes back as atan(0.5).
                      VeCase{2, 10, std::atan(0.5) * kDegrees},
                      VeCase{0.5, 40, std::atan(2.0) * kDegrees}));

// With exaggeration 3 on both cameras, apply undoes what capture did: target z 6 is stored as 2
// and comes back as 6. The uneven coordinates make swapped or dropped properties show up.
TEST_F(BookmarkCapture, SameExaggerationRoundTripsTheView) {
  ComPtr<ICamera3> source = PerspectiveCamera({30, -40, 90}, {5, 6, 7}, -25, 35, 3);
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_EQ(bookmark->CaptureCamera(source.get()), S_OK);

  // Starts with another observer, target, roll and view angle, so a match cannot be left over from
  // its own setup. Only the exaggeration is shared with the source.
  ComPtr<ICamera3> target = PerspectiveCamera({0, -10, 10}, {0, 0, 0}, 0, 55, 3);
  ASSERT_EQ(KeyframeOf(bookmark.get())->ApplyToObject(nullptr, ObjectArg(target.get()).get()),
            S_OK);
  ExpectNear(Target(source.get()), Target(target.get()), 1e-9);
  ExpectNear(Observer(source.get()), Observer(target.get()), 1e-9);
  EXPECT_NEAR(AngleDifference(Azimuth(source.get()), Azimuth(target.get())), 0, 1e-9);
  EXPECT_NEAR(Inclination(source.get()), Inclination(target.get()), 1e-9);
  // Roll and view angle are held to 1e-12 because exaggeration plays no part in them, unlike the
  // positions and inclination, which are scaled down and up again.
  EXPECT_NEAR(Roll(source.get()), Roll(target.get()), 1e-12);
  EXPECT_NEAR(Distance(source.get()), Distance(target.get()), 1e-9);
  EXPECT_NEAR(ViewAngle(source.get()), ViewAngle(target.get()), 1e-12);
}

// Only z is divided by the exaggeration: 10 to 30 at 2 is stored as 5 to 15, while x and y stay at
// 0 to 100.
TEST_F(BookmarkCapture, OrthoCaptureStoresExtentWithoutExaggeration) {
  ComPtr<ICamera3> camera = OrthoCamera({0, 0, 10, 100, 100, 30}, 2);
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_EQ(bookmark->CaptureCamera(camera.get()), S_OK);
  ComPtr<IKeyframe> keyframe = KeyframeOf(bookmark.get());
  EXPECT_EQ(EnumValue(keyframe.get(), 0), CameraProjectionOrtho);
  ExpectNear({0, 0, 5, 100, 100, 15}, EnvelopeValue(keyframe.get(), 7), kTolerance);

  // Applied at VE 1 the z values come out halved.
  ComPtr<ICamera3> other = OrthoCamera({-50, -50, 0, 50, 50, 1});
  ASSERT_EQ(keyframe->ApplyToObject(nullptr, ObjectArg(other.get()).get()), S_OK);
  // This camera began with z from 0 to 1, so 5 and 15 can only have come from the keyframe.
  const BoundingBox shown = OrthoExtent(other.get());
  EXPECT_NEAR(shown.zmin, 5, kTolerance);
  EXPECT_NEAR(shown.zmax, 15, kTolerance);
}

// A bookmark holds the values of both projections side by side. A perspective capture switches the
// projection and the target but must not clear property 7, or switching back to orthographic would
// have no extent to show.
TEST_F(BookmarkCapture, OrthoThenPerspectiveKeepsTheOrthoExtent) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_EQ(bookmark->CaptureCamera(OrthoCamera({0, 0, 1, 40, 40, 2}).get()), S_OK);
  ASSERT_EQ(bookmark->CaptureCamera(PerspectiveCamera(kObserver, kTarget).get()), S_OK);
  ComPtr<IKeyframe> keyframe = KeyframeOf(bookmark.get());
  EXPECT_EQ(EnumValue(keyframe.get(), 0), CameraProjectionPerspective);
  ExpectNear({0, 0, 1, 40, 40, 2}, EnvelopeValue(keyframe.get(), 7), kTolerance);
  ExpectNear(kTarget, PointValue(keyframe.get(), 1), kTolerance);
}

// The wrapped camera has exaggeration 2, which would store z 10 and about 26.565 degrees. Without
// ICameraInternal that factor cannot be read, so z 20 and 45 degrees are stored as they stand.
TEST_F(BookmarkCapture, CameraWithoutInternalInterfaceCountsAsExaggerationOne) {
  ComPtr<ICamera3> real = PerspectiveCamera(kObserver, kTarget, 0, 55, 2);
  ComPtr<ICamera3> plain = CameraOnly(real.get());
  // Precondition of the test: if the wrapper did answer this interface, the checks below would be
  // measuring the ordinary capture path.
  ASSERT_FALSE(As<ICameraInternal>(plain.get()));
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_EQ(bookmark->CaptureCamera(plain.get()), S_OK);
  ComPtr<IKeyframe> keyframe = KeyframeOf(bookmark.get());
  ExpectNear(kTarget, PointValue(keyframe.get(), 1), kTolerance);
  EXPECT_NEAR(DoubleValue(keyframe.get(), 3), 45, 1e-9);
}

// A camera that cannot hand out its target or ortho extent fails the capture and leaves
// the bookmark as it was.
TEST_F(BookmarkCapture, CameraWithoutGeometryLeavesBookmarkUnchanged) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  // Gives the bookmark a known view first. Target (1, 2, 3) and roll 5 differ from both failing
  // cameras, so a partial write would be visible.
  ASSERT_EQ(bookmark->CaptureCamera(PerspectiveCamera({0, -10, 10}, {1, 2, 3}, 5).get()), S_OK);
  // One camera for each projection, as the perspective capture needs the target and the
  // orthographic one needs the extent.
  ComPtr<ICamera3> cameras[] = {PerspectiveCamera(kObserver, kTarget, 33),
                                OrthoCamera({0, 0, 0, 10, 10, 1})};
  for (ComPtr<ICamera3>& real : cameras) {
    ComPtr<ICamera3> failing = CameraOnly(real.get(), /*failGeometry=*/true);
    EXPECT_EQ(bookmark->CaptureCamera(failing.get()), E_FAIL);
    ComPtr<IKeyframe> keyframe = KeyframeOf(bookmark.get());
    // After the orthographic camera fails, the projection must still be perspective. Storing it
    // before the extent had been read would break this.
    EXPECT_EQ(EnumValue(keyframe.get(), 0), CameraProjectionPerspective);
    ExpectNear({1, 2, 3}, PointValue(keyframe.get(), 1), kTolerance);
    EXPECT_EQ(DoubleValue(keyframe.get(), 4), 5);
  }
}

// Capture replaces the view and nothing else. Flags 3 and 7 are switched off beforehand, and 7
// must stay off even though this orthographic capture fills that very property.
TEST_F(BookmarkCapture, CaptureLeavesNameTimeAndFlags) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ComPtr<IKeyframe> keyframe = KeyframeOf(bookmark.get());
  BString name(u"Kept");
  keyframe->SetName(name);
  keyframe->SetTimeStamp(4.5);
  keyframe->SetPropertyActive(7, VARIANT_FALSE);
  keyframe->SetPropertyActive(3, VARIANT_FALSE);
  ASSERT_EQ(bookmark->CaptureCamera(OrthoCamera({0, 0, 0, 10, 10, 0}).get()), S_OK);
  BString got;
  keyframe->GetName(&got);
  EXPECT_EQ(got.utf8(), "Kept");
  double time = 0;
  keyframe->GetTimeStamp(&time);
  EXPECT_EQ(time, 4.5);
  // One flag for each property, in index order from 0 to 7.
  EXPECT_EQ(ActiveFlags(keyframe.get()),
            (std::vector<bool>{true, true, true, false, true, true, true, false}));
}

// ---- ZoomToBookmark, on the host's own viewer ---------------------------------------------

class ZoomToBookmark : public MainViewerTest {
 protected:
  // The base class has to run first, since it supplies the viewer and camera used here. A fatal
  // failure inside it only leaves that function, so it is checked before the camera is touched.
  void SetUp() override {
    MainViewerTest::SetUp();
    if (HasFatalFailure()) return;
    // A viewer's camera shows the scene before any bookmark is used.
    ASSERT_EQ(camera->ZoomToExtent(MakeEnvelope({0, 0, 0, 100, 100, 10}).get()), S_OK);
  }
  // Returns the second of the viewer's two counts. It starts at -1, so a call that fails to write
  // it cannot be mistaken for zero redraws.
  LONG ImmediateRedraws() {
    LONG total = -1, now = -1;
    EXPECT_EQ(As<IVistaroViewer>(viewer.get())->GetRedrawCount(&total, &now), S_OK);
    return now;
  }
};

// An empty bookmark answers S_FALSE and must leave no trace: no redraw, the same projection and
// exactly the same target, hence the tolerance of 0.
TEST_F(ZoomToBookmark, NullViewerAndEmptyBookmarks) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  EXPECT_EQ(bookmark->ZoomToBookmark(nullptr), E_INVALIDARG);
  const WKSPointZ before = Target(camera.get());
  EXPECT_EQ(bookmark->ZoomToBookmark(viewer.get()), S_FALSE);
  // An orthographic bookmark that never held an extent is empty too.
  KeyframeOf(bookmark.get())->SetEnumValue(0, CameraProjectionOrtho);
  EXPECT_EQ(bookmark->ZoomToBookmark(viewer.get()), S_FALSE);
  EXPECT_EQ(ImmediateRedraws(), 0);
  // The bookmark now says orthographic, so this shows that the extent is checked before the
  // projection is put into the camera.
  EXPECT_EQ(ProjectionType(camera.get()), CameraProjectionPerspective);
  ExpectNear(before, Target(camera.get()), 0);
}

TEST_F(ZoomToBookmark, PutsTheViewIntoTheViewersCameraAndRedrawsOnce) {
  ComPtr<ICamera3> source = PerspectiveCamera({10, -90, 60}, {10, 10, 5}, 8, 30);
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_EQ(bookmark->CaptureCamera(source.get()), S_OK);
  ASSERT_EQ(bookmark->ZoomToBookmark(viewer.get()), S_OK);
  // The whole view arrives with a single immediate redraw, not one for each property set.
  EXPECT_EQ(ImmediateRedraws(), 1);
  ExpectNear(Target(source.get()), Target(camera.get()), 1e-9);
  ExpectNear(Observer(source.get()), Observer(camera.get()), 1e-9);
  EXPECT_NEAR(Roll(camera.get()), 8, 1e-12);
  EXPECT_NEAR(ViewAngle(camera.get()), 30, 1e-12);
}

// A viewer that has no camera to give: nothing to zoom, and no redraw.
class CameralessViewer final : public IHostViewer {
 public:
  // Answers two interfaces only. The out pointer is cleared before the identifier is tested, so a
  // refused caller gets null.
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IHostViewer)) return E_NOINTERFACE;
    *out = static_cast<IHostViewer*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }  // lives on the test's stack
  // Both counts are constants and nothing is ever deleted, so extra or missing releases by the
  // bookmark do not affect the object.
  ULONG Release() override { return 1; }
  HRESULT GetCaption(BSTR* caption) override { return caption ? E_NOTIMPL : E_POINTER; }
  // Reports success with a null camera. A caller must therefore test the pointer and not just the
  // result code.
  HRESULT GetCamera(ICamera** camera) override {
    if (!camera) return E_POINTER;
    *camera = nullptr;
    return S_OK;
  }
  HRESULT Redraw(VARIANT_BOOL) override {
    ++redraws;
    return S_OK;
  }
  HRESULT SetCaption(BSTR) override { return S_OK; }
  int redraws = 0;
};

// The bookmark holds a full view, so E_FAIL comes from the missing camera and cannot be confused
// with the S_FALSE of an empty bookmark.
TEST_F(BookmarkCapture, ViewerWithoutCameraFails) {
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ASSERT_EQ(bookmark->CaptureCamera(PerspectiveCamera(kObserver, kTarget).get()), S_OK);
  CameralessViewer viewer;
  EXPECT_EQ(bookmark->ZoomToBookmark(&viewer), E_FAIL);
  EXPECT_EQ(viewer.redraws, 0);
}

// ---- CreateKeyframe -------------------------------------------------------------------------

struct CreateCase {
  // A plain LONG, so that a case can carry a value such as 5 that is neither of the two named
  // projections.
  LONG projectionType;
  // Active flags expected on the new keyframe, for properties 0 to 7 in order.
  std::vector<bool> flags;
};

// The projection, in the test names and failure messages (not the bytes of the case).
void PrintTo(const CreateCase& c, std::ostream* os) {
  if (c.projectionType == CameraProjectionPerspective) *os << "perspective";
  else if (c.projectionType == CameraProjectionOrtho) *os << "ortho";
  else *os << "projection " << c.projectionType;
}

class CreateKeyframe : public BookmarkTest, public ::testing::WithParamInterface<CreateCase> {};

// Fills values of both projections, then makes a keyframe. All the values set here must be copied
// whichever projection is current; only the active flags depend on it.
TEST_P(CreateKeyframe, CopiesTheViewAndCutsFlagsToTheProjection) {
  const CreateCase c = GetParam();
  ComPtr<IBookmark3D> bookmark = NewBookmark();
  ComPtr<IKeyframe> own = KeyframeOf(bookmark.get());
  own->SetEnumValue(0, c.projectionType);
  own->SetPointValue(1, MakePoint({1, 2, 3}).get());
  own->SetDoubleValue(5, 77);
  own->SetEnvelopeValue(7, MakeEnvelope({0, 1, 2, 3, 4, 5}).get());
  own->SetTimeStamp(2.5);
  BString name(u"Pier");
  own->SetName(name);
  // The bookmark's own flags are not copied: the keyframe's start all TRUE.
  own->SetPropertyActive(0, VARIANT_FALSE);
  own->SetPropertyActive(7, VARIANT_FALSE);

  ComPtr<IKeyframe> made;
  ASSERT_EQ(As<IBookmarkToKeyframe>(bookmark.get())->CreateKeyframe(made.put()), S_OK);
  ASSERT_TRUE(made);
  // Compared through IUnknown, the one pointer COM guarantees to be the same for an object.
  // Pointers to two different interfaces could differ even on a single object.
  EXPECT_NE(As<IUnknown>(made.get()).get(), As<IUnknown>(bookmark.get()).get());
  EXPECT_EQ(ActiveFlags(made.get()), c.flags);
  // Making the keyframe must not alter the flags of the bookmark it is made from.
  EXPECT_EQ(ActiveFlags(own.get()),
            (std::vector<bool>{false, true, true, true, true, true, true, false}));
  EXPECT_EQ(EnumValue(made.get(), 0), c.projectionType);
  ExpectNear({1, 2, 3}, PointValue(made.get(), 1), 0);
  EXPECT_EQ(DoubleValue(made.get(), 5), 77);
  ExpectNear({0, 1, 2, 3, 4, 5}, EnvelopeValue(made.get(), 7), 0);
  double time = 0;
  made->GetTimeStamp(&time);
  EXPECT_EQ(time, 2.5);
  BString got;
  made->GetName(&got);
  EXPECT_EQ(got.utf8(), "Pier");
  // The keyframe is a bookmark of its own.
  EXPECT_TRUE(As<IBookmark3D>(made.get()));
}

// Perspective keeps properties 0 to 6 active and drops the extent. Orthographic keeps only the
// projection and the extent, 0 and 7.
INSTANTIATE_TEST_SUITE_P(
    Projections, CreateKeyframe,
    ::testing::Values(
        CreateCase{CameraProjectionPerspective, {true, true, true, true, true, true, true, false}},
        CreateCase{CameraProjectionOrtho, {true, false, false, false, false, false, false, true}},
        // Any projection other than perspective cuts like ortho.
        CreateCase{5, {true, false, false, false, false, false, false, true}}));

// A missing out argument gives E_POINTER, whereas a null camera or viewer passed in gives
// E_INVALIDARG.
TEST_F(BookmarkCapture, CreateKeyframeNeedsAnOutArgument) {
  EXPECT_EQ(As<IBookmarkToKeyframe>(NewBookmark().get())->CreateKeyframe(nullptr), E_POINTER);
}

}  // namespace
}  // namespace bookmark_test
