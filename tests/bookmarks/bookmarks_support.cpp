/*
 * Gives tests a scene with its main viewer and camera, and makes cameras and keyframes from
 * WKSPointZ and BoundingBox geometry. The fixture's SetUp runs first and fills viewer and camera,
 * which derived fixtures then use. The helpers do not depend on the fixture's members: they create
 * objects with ObCreate, set them up through their interfaces and report failed calls through
 * gtest. Keyframe values go by index, 0 for the projection, 1 to 6 for the perspective view and 7
 * for the ortho envelope.
 */
#include "bookmarks_support.h"

#include "stratix/interfaces/classes.h"

#include <cmath>

namespace bookmark_test {

void MainViewerTest::SetUp() {
  BookmarkTest::SetUp();
  // A failed ASSERT in the base SetUp only leaves that function, so without this check the setup
  // would carry on.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(scene);
  viewer = scene.Viewer(u"Main");
  ASSERT_TRUE(viewer);
  ASSERT_EQ(viewer->GetCamera(camera.put()), S_OK);
}

ComPtr<IBookmark3D> NewBookmark() {
  ComPtr<IBookmark3D> bookmark = ObCreate<IBookmark3D>(CLSID_Bookmark3D);
  EXPECT_TRUE(bookmark);
  return bookmark;
}

ComPtr<ICamera3> NewCamera() {
  ComPtr<ICamera3> camera = ObCreate<ICamera3>(CLSID_Camera);
  EXPECT_TRUE(camera);
  return camera;
}

ComPtr<ICamera3> PerspectiveCamera(WKSPointZ observer, WKSPointZ target, double roll,
                                   double viewAngle, double ve) {
  ComPtr<ICamera3> camera = NewCamera();
  if (!camera) return camera;
  // The exaggeration is set before the points, so that changing it does not scale them afterwards.
  EXPECT_EQ(camera->SetVerticalExaggeration(ve), S_OK);
  EXPECT_EQ(camera->SetObserver(MakePoint(observer).get()), S_OK);
  EXPECT_EQ(camera->SetTarget(MakePoint(target).get()), S_OK);
  EXPECT_EQ(camera->SetRollAngle(roll), S_OK);
  EXPECT_EQ(camera->SetViewFieldAngle(viewAngle), S_OK);
  // Called once the observer, target and roll are known, since the up direction depends on them.
  EXPECT_EQ(camera->UpdateUpDirection(), S_OK);
  VARIANT_BOOL defined = VARIANT_FALSE;
  camera->IsDefined(&defined);
  EXPECT_TRUE(defined);
  return camera;
}

ComPtr<ICamera3> OrthoCamera(const BoundingBox& box, double ve) {
  ComPtr<ICamera3> camera = NewCamera();
  if (!camera) return camera;
  EXPECT_EQ(camera->SetVerticalExaggeration(ve), S_OK);
  // Has to come before ZoomToExtent, which is meant to act on an ortho camera.
  EXPECT_EQ(camera->SetProjectionType(CameraProjectionOrtho), S_OK);
  EXPECT_EQ(camera->ZoomToExtent(MakeEnvelope(box).get()), S_OK);
  VARIANT_BOOL defined = VARIANT_FALSE;
  camera->IsDefined(&defined);
  EXPECT_TRUE(defined);
  return camera;
}

ComPtr<IKeyframe> KeyframeOf(IUnknown* bookmark) {
  ComPtr<IKeyframe> keyframe = As<IKeyframe>(bookmark);
  EXPECT_TRUE(keyframe);
  return keyframe;
}

double DoubleValue(IKeyframe* keyframe, LONG index) {
  // NaN makes a later near comparison fail if the getter wrote nothing.
  double value = NAN;
  EXPECT_EQ(keyframe->GetDoubleValue(index, &value), S_OK);
  return value;
}

WKSPointZ PointValue(IKeyframe* keyframe, LONG index) {
  ComPtr<IGeoPoint> point;
  EXPECT_EQ(keyframe->GetPointValue(index, point.put()), S_OK);
  return Coords(point.get());
}

BoundingBox EnvelopeValue(IKeyframe* keyframe, LONG index) {
  ComPtr<IGeoEnvelope> envelope;
  EXPECT_EQ(keyframe->GetEnvelopeValue(index, envelope.put()), S_OK);
  return BoxOf(envelope.get());
}

LONG EnumValue(IKeyframe* keyframe, LONG index) {
  // -1 is not a projection type, so an unwritten value stands out.
  LONG value = -1;
  EXPECT_EQ(keyframe->GetEnumValue(index, &value), S_OK);
  return value;
}

std::vector<bool> ActiveFlags(IKeyframe* keyframe) {
  std::vector<bool> flags;
  for (LONG i = 0; i < 8; ++i) {
    VARIANT_BOOL active = 0;
    EXPECT_EQ(keyframe->GetPropertyActive(i, &active), S_OK);
    flags.push_back(active != 0);
  }
  return flags;
}

ComPtr<IKeyframe> PerspectiveKeyframe(const PerspectiveView& view, double time) {
  ComPtr<IKeyframe> keyframe = KeyframeOf(NewBookmark().get());
  if (!keyframe) return keyframe;
  EXPECT_EQ(keyframe->SetEnumValue(0, CameraProjectionPerspective), S_OK);
  EXPECT_EQ(keyframe->SetPointValue(1, MakePoint(view.target).get()), S_OK);
  const double values[] = {view.azimuth, view.inclination, view.roll, view.distance,
                           view.viewAngle};
  // Entry i goes to property 2 + i, from azimuth at 2 to view angle at 6, so the array order must
  // stay as it is.
  for (LONG i = 0; i < 5; ++i) EXPECT_EQ(keyframe->SetDoubleValue(2 + i, values[i]), S_OK);
  EXPECT_EQ(keyframe->SetTimeStamp(time), S_OK);
  return keyframe;
}

// Leaves the perspective properties 1 to 6 as a new bookmark has them.
ComPtr<IKeyframe> OrthoKeyframe(const BoundingBox& box, double time) {
  ComPtr<IKeyframe> keyframe = KeyframeOf(NewBookmark().get());
  if (!keyframe) return keyframe;
  EXPECT_EQ(keyframe->SetEnumValue(0, CameraProjectionOrtho), S_OK);
  EXPECT_EQ(keyframe->SetEnvelopeValue(7, MakeEnvelope(box).get()), S_OK);
  EXPECT_EQ(keyframe->SetTimeStamp(time), S_OK);
  return keyframe;
}

Variant ObjectArg(IUnknown* object) { return Variant(object); }

// Lets equal directions written differently compare as equal: 340 and -20 differ by 360, which
// fmod turns into 0. Other results are brought into range by a single turn, so 350 against 10
// gives -20.
double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

}  // namespace bookmark_test
