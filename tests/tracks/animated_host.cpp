/*
 * Builds three keyframed tracks from constant tables and works out, from the same tables, the pose
 * each track should give at a time. Animate makes a generic track with its 3D wrapper for each
 * table, fills it through the wrapper, attaches the animated object and hands the generic tracks
 * to the environment as its selection. The Expected functions never read those tracks: they find
 * the segment around the time and interpolate between its keyframes with the shared helpers.
 * ExpectedCamera also depends on ExpectedScene, because the frame's exaggeration changes the
 * target height and the inclination.
 */
#include "animated_host.h"

#include <algorithm>
#include <cmath>

namespace tracks_test {

namespace {

// ---- The keyframe tables ----------------------------------------------------------------

struct View {
  // Z is stored without exaggeration; ExpectedCamera multiplies it by the exaggeration of the
  // frame.
  WKSPointZ target;
  double azimuth, inclination, roll, distance, viewAngle;
};
// Captured with vertical exaggeration 1, so the bookmarks store them as they are.
const View kViews[] = {{{-100, -50, 0}, 300, 20, 0, 400, 55},
                       {{0, 0, 10}, 340, 30, 5, 300, 50},
                       {{200, 100, 40}, 30, 15, -10, 500, 35},
                       {{300, 300, 20}, 60, 25, 0, 450, 45}};
// Runs parallel to kViews, one time per view. It must stay in ascending order for SegmentStart,
// and its last entry must match kTrackEnd.
constexpr double kViewTimes[] = {0, 10, 20, 30};

struct LayerKey {
  double time;
  VARIANT_BOOL visible;
  LONG transparency;
  WKSPointZ translation, scale, rotation, center;
};
// Rotation Z goes from 350 to 20 in the first segment, so plain interpolation would turn back
// through 330 degrees instead of on through 30. The last time equals kTrackEnd.
const LayerKey kLayerKeys[] = {
    {0, VARIANT_TRUE, 0, {0, 0, 0}, {1, 1, 1}, {0, 0, 350}, {10, 10, 0}},
    {15, VARIANT_FALSE, 60, {100, 50, 20}, {2, 2, 1}, {0, 30, 20}, {10, 10, 0}},
    {30, VARIANT_TRUE, 100, {150, 150, 0}, {1, 1, 1}, {0, 0, 40}, {20, 0, 0}},
};

struct SceneKey {
  double time, ve;
  LONG azimuth, inclination, contrast, rgb;
};
// The azimuth crosses north, from 350 to 30. In the colour the low byte falls from 255 to 0 while
// the high byte rises, which ExpectedScene writes as 1 to 0 and 0 to 1.
const SceneKey kSceneKeys[] = {{0, 1, 350, 20, 40, 0x0000FF}, {30, 2, 30, 60, 90, 0xFF0000}};

// Azimuth is measured from +Y towards +X, and inclination upwards from the horizontal. For azimuth
// 30, inclination 15 and distance 500 the observer lies about 241.5 in X, 418.3 in Y and 129.4 in
// Z from the target.
WKSPointZ ObserverOf(const View& v) {
  const double a = v.azimuth * kPi / 180, i = v.inclination * kPi / 180;
  return {v.target.X + v.distance * std::sin(a) * std::cos(i),
          v.target.Y + v.distance * std::cos(a) * std::cos(i),
          v.target.Z + v.distance * std::sin(i)};
}

// The start of the segment holding t among times (the last index whose time is <= t).
int SegmentStart(const double* times, int count, double t) {
  // A time before the first entry also gives index 0, so callers test t < 0 themselves. A time
  // equal to an entry starts that entry's segment: 10 in kViewTimes gives 1, and 30 or later gives
  // 3.
  int at = 0;
  while (at + 1 < count && times[at + 1] <= t) ++at;
  return at;
}

// Stretches only the vertical part of the direction, so the angle does not scale linearly: 30
// degrees at exaggeration 2 becomes about 49.1, not 60.
double WithVe(double degrees, double ve) {
  const double r = degrees * kPi / 180;
  return std::atan2(std::sin(r) * ve, std::cos(r)) * 180 / kPi;
}

// ---- Building --------------------------------------------------------------------------

ComPtr<IKeyframe> ViewKeyframe(const View& v, double time) {
  // The view reaches the keyframe through a real camera and bookmark. Azimuth, inclination and
  // distance are not set as such; they follow from the observer and target positions.
  ComPtr<ICamera3> shown = Make<ICamera3>(CLSID_Camera);
  ComPtr<IBookmark3D> bookmark = Make<IBookmark3D>(CLSID_Bookmark3D);
  if (!shown || !bookmark) return {};
  EXPECT_EQ(shown->SetVerticalExaggeration(1), S_OK);
  EXPECT_EQ(shown->SetObserver(MakePoint(ObserverOf(v)).get()), S_OK);
  EXPECT_EQ(shown->SetTarget(MakePoint(v.target).get()), S_OK);
  EXPECT_EQ(shown->SetRollAngle(v.roll), S_OK);
  EXPECT_EQ(shown->SetViewFieldAngle(v.viewAngle), S_OK);
  EXPECT_EQ(shown->UpdateUpDirection(), S_OK);
  EXPECT_EQ(bookmark->CaptureCamera(shown.get()), S_OK);
  ComPtr<IKeyframe> keyframe;
  EXPECT_EQ(com_query<IBookmarkToKeyframe>(bookmark.get())->CreateKeyframe(keyframe.put()), S_OK);
  if (keyframe) {
    EXPECT_EQ(keyframe->SetTimeStamp(time), S_OK);
  }
  return keyframe;
}

// The value indexes follow the order of LayerKey's fields after the time, from 0 for visibility to
// 5 for the center; the time goes in separately as the time stamp.
ComPtr<IKeyframe> LayerKeyframe(const LayerKey& k) {
  ComPtr<IKeyframe> keyframe = Make<IKeyframe>(CLSID_LayerKeyframe);
  if (!keyframe) return {};
  keyframe->SetTimeStamp(k.time);
  keyframe->SetBooleanValue(0, k.visible);
  keyframe->SetLongValue(1, k.transparency);
  keyframe->SetPointValue(2, MakePoint(k.translation).get());
  keyframe->SetPointValue(3, MakePoint(k.scale).get());
  keyframe->SetPointValue(4, MakePoint(k.rotation).get());
  keyframe->SetPointValue(5, MakePoint(k.center).get());
  return keyframe;
}

ComPtr<IKeyframe> SceneKeyframe(const SceneKey& k) {
  ComPtr<IKeyframe> keyframe = Make<IKeyframe>(CLSID_SceneKeyframe);
  ComPtr<IHostColor> color = Make<IHostColor>(CLSID_RgbColor);
  if (!keyframe || !color) return {};
  color->PutRGB(k.rgb);
  keyframe->SetTimeStamp(k.time);
  keyframe->SetDoubleValue(0, k.ve);
  keyframe->SetLongValue(1, k.azimuth);
  keyframe->SetLongValue(2, k.inclination);
  keyframe->SetLongValue(3, k.contrast);
  keyframe->SetColorValue(4, color.get());
  return keyframe;
}

// A generic track of the type in the scene's store, and its 3D face (a wrapper around it).
ComPtr<IAnimationTrack> StoredTrack(IHostAnimationTracks* store, REFCLSID typeClass,
                                    const OLECHAR* name, ComPtr<IKxAnimationTrack>& generic) {
  generic = Make<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  ComPtr<IAnimationTrack> track = Make<IAnimationTrack>(CLSID_AnimationTrack);
  if (!generic || !track) return {};
  EXPECT_EQ(store->AddTrack(generic.get()), S_OK);
  // This comes before the name and type, because the wrapper forwards both to whatever track it
  // wraps at that moment. Set earlier, they would miss the generic track that is in the store.
  EXPECT_EQ(com_query<IAnimationTrackPriv>(track.get())->SetInnerTrack(generic.get()), S_OK);
  EXPECT_EQ(track->SetName(BString(name).get()), S_OK);
  EXPECT_EQ(track->SetAnimationType(Make<IAnimationType>(typeClass).get()), S_OK);
  return track;
}

}  // namespace

// A failing ASSERT leaves only this function, not the calling test, and the member tracks is
// filled only once all three tracks are complete.
void AnimatedHost::Animate() {
  ComPtr<IHostAnimationTracks> store = Tracks();
  // These keep the generic tracks, since the wrapper in track is replaced for each new track and
  // dropped at the end.
  ComPtr<IKxAnimationTrack> sceneTrack, layerTrack, cameraTrack;

  ComPtr<IAnimationTrack> track =
      StoredTrack(store.get(), CLSID_AnimationTypeScene, u"Light", sceneTrack);
  ASSERT_TRUE(track);
  for (const SceneKey& k : kSceneKeys)
    ASSERT_EQ(track->InsertKeyframe(SceneKeyframe(k).get(), -1), S_OK);
  ASSERT_EQ(track->AttachObject(scene()), S_OK);

  track = StoredTrack(store.get(), CLSID_AnimationTypeLayer, u"Move A", layerTrack);
  ASSERT_TRUE(track);
  for (const LayerKey& k : kLayerKeys)
    ASSERT_EQ(track->InsertKeyframe(LayerKeyframe(k).get(), -1), S_OK);
  ASSERT_EQ(track->AttachObject(a.get()), S_OK);

  track = StoredTrack(store.get(), CLSID_AnimationTypeCamera, u"Fly", cameraTrack);
  ASSERT_TRUE(track);
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(track->InsertKeyframe(ViewKeyframe(kViews[i], kViewTimes[i]).get(), -1), S_OK);
  ASSERT_EQ(track->AttachObject(camera.get()), S_OK);

  // The selection below is filled in this order, so reordering the list also changes the order the
  // environment receives.
  tracks = {sceneTrack, layerTrack, cameraTrack};
  ComPtr<IKxAnimationEnvironment> environment = Environment();
  ComPtr<IObjectArray> selection = Make<IObjectArray>(CLSID_ObjectArray);
  for (const ComPtr<IKxAnimationTrack>& t : tracks) selection->Add(t.get());
  ASSERT_EQ(environment->SetTrackSelection(selection.get()), S_OK);
  ASSERT_EQ(environment->SetDoubleSetting(kPlaySeconds), S_OK);
  ASSERT_EQ(environment->SetIntervalSetting(0, kTrackEnd), S_OK);
}

// ---- Expected poses ----------------------------------------------------------------------

ScenePose ExpectedScene(double t) {
  const SceneKey& k0 = kSceneKeys[0];
  const SceneKey& k1 = kSceneKeys[1];
  // Clamping holds the end keyframes outside the interval. At t = 15, f is 0.5, which gives
  // exaggeration 1.5, inclination 40 and contrast 65.
  const double f = std::clamp(t, 0.0, kTrackEnd) / kTrackEnd;  // two keyframes: linear
  double a0 = k0.azimuth, a1 = k1.azimuth;
  // Adjusts both ends in place, hence the local copies. Going straight from 350 to 30 would sweep
  // 320 degrees instead of 40.
  ShortWay(a0, a1);
  return {Lerp(k0.ve, k1.ve, f),
          Lerp(a0, a1, f),
          Lerp(k0.inclination, k1.inclination, f),
          LONG(std::trunc(Lerp(k0.contrast, k1.contrast, f))),
          float(Lerp(1, 0, f)),
          0.0f,
          float(Lerp(0, 1, f))};
}

LayerPose ExpectedLayer(double t) {
  const double times[] = {kLayerKeys[0].time, kLayerKeys[1].time, kLayerKeys[2].time};
  const int at = SegmentStart(times, 3, t);
  const LayerKey& k0 = kLayerKeys[at];
  // At or after the last keyframe, and before the first, there is no segment to interpolate, so
  // the keyframe at that end is held as it is.
  if (at == 2 || t < 0)
    return {k0.visible != VARIANT_FALSE,
            k0.transparency,
            k0.translation,
            k0.scale,
            k0.rotation,
            k0.center};
  const LayerKey& k1 = kLayerKeys[at + 1];
  // At either end of the track the missing neighbour is replaced by the segment's own keyframe,
  // and the flags below tell Bezier that it is not a real one.
  const LayerKey& prev = kLayerKeys[at == 0 ? 0 : at - 1];
  const LayerKey& next = kLayerKeys[at + 1 == 2 ? 2 : at + 2];
  const bool noPrevious = at == 0, noNext = at + 1 == 2;
  const double s = (t - k0.time) / (k1.time - k0.time);
  LayerPose pose{};
  // Visibility steps instead of blending: the layer is shown until just before 15 and hidden from
  // 15 until the keyframe at 30.
  pose.visible = k0.visible != VARIANT_FALSE;
  // The fraction is cut off, not rounded. At t = 20, s is 1/3 and 60 + 40/3 = 73.33 gives 73.
  pose.transparency = LONG(std::trunc(Lerp(k0.transparency, k1.transparency, s)));
  pose.translation = Bezier(prev.translation, k0.translation, k1.translation, next.translation,
                            noPrevious, noNext, s);
  pose.scale = Bezier(prev.scale, k0.scale, k1.scale, next.scale, noPrevious, noNext, s);
  pose.center = Bezier(prev.center, k0.center, k1.center, next.center, noPrevious, noNext, s);
  double r0[3] = {k0.rotation.X, k0.rotation.Y, k0.rotation.Z};
  double r1[3] = {k1.rotation.X, k1.rotation.Y, k1.rotation.Z};
  double r[3];
  for (int i = 0; i < 3; ++i) {
    // Each axis is adjusted on its own before easing, on copies, because the table is constant.
    ShortWay(r0[i], r1[i]);
    r[i] = Ease(r0[i], r1[i], s);
  }
  pose.rotation = {r[0], r[1], r[2]};
  return pose;
}

CameraPose ExpectedCamera(double t) {
  // The camera shows the scene's exaggeration of the frame, which the scene track set.
  const double ve = ExpectedScene(t).ve;
  const int at = SegmentStart(kViewTimes, 4, t);
  const View& v0 = kViews[at];
  if (at == 3 || t < 0) {
    WKSPointZ target = v0.target;
    // At t = 30 the exaggeration is 2, so the last view's target height of 20 becomes 40 and its
    // inclination of 25 becomes about 43.
    target.Z *= ve;
    return {target, v0.azimuth, WithVe(v0.inclination, ve), v0.roll, v0.distance, v0.viewAngle};
  }
  const View& v1 = kViews[at + 1];
  const View& prev = kViews[at == 0 ? 0 : at - 1];
  const View& next = kViews[at + 1 == 3 ? 3 : at + 2];
  const double s = (t - kViewTimes[at]) / (kViewTimes[at + 1] - kViewTimes[at]);
  WKSPointZ target = Bezier(prev.target, v0.target, v1.target, next.target, at == 0, at + 1 == 3, s);
  // The exaggeration is applied after the curve, since the keyframes hold unexaggerated heights.
  target.Z *= ve;
  double a0 = v0.azimuth, a1 = v1.azimuth;
  ShortWay(a0, a1);
  // The inclination is eased first and exaggerated afterwards; WithVe is not linear, so the other
  // order would give different angles between keyframes. The view angle alone is blended linearly,
  // without easing.
  return {target,
          Ease(a0, a1, s),
          WithVe(Ease(v0.inclination, v1.inclination, s), ve),
          Ease(v0.roll, v1.roll, s),
          Ease(v0.distance, v1.distance, s),
          Lerp(v0.viewAngle, v1.viewAngle, s)};
}

}  // namespace tracks_test
