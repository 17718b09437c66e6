// End to end: a test host plays a layer along three keyframes (moved, scaled, rotated
// across 0 degrees, faded, hidden at the switch) and the scene from one lighting to
// another, frame by frame, as the generic animation machinery does: for each frame the
// keyframe at or before the time interpolates every property towards the next one
// (IKxKeyframe Interpolate with the segment's neighbours), then refreshes the object once.
// The host's scene graph holds the numbers computed here on their own at each frame.
#include "layer_scene_support.h"

#include <cmath>
#include <numbers>

using namespace layer_scene_test;

namespace {

// One object's keyframes in time order, played as a host's track plays them.
struct Track {
  IUnknown* object;
  std::vector<ComPtr<IKxKeyframe>> keys;
  std::vector<double> times;
  LONG properties;
};

// The keyframe at or before time; the next one (itself at the end); the neighbours of the
// segment (null at the ends of the sequence).
void PlayFrame(IUnknown* container, const Track& track, double time) {
  const int n = int(track.keys.size());
  int at = 0;
  while (at + 1 < n && track.times[at + 1] <= time) ++at;
  const int next = std::min(at + 1, n - 1);
  IUnknown* before = at > 0 ? track.keys[at - 1].get() : nullptr;
  IUnknown* after = next + 1 < n ? track.keys[next + 1].get() : nullptr;
  IKxKeyframe* key = track.keys[at].get();
  const Variant object = ObjectArg(track.object);
  for (LONG p = 0; p < track.properties; ++p)
    ASSERT_EQ(key->Interpolate(nullptr, container, object.get(), p, time, track.keys[next].get(),
                               before, after),
              S_OK)
        << "property " << p << " at " << time;
  ASSERT_EQ(key->RefreshObject(container, object.get()), S_OK) << time;
}

struct LayerKey {
  double time;
  LayerValues values;
};

const LayerKey kLayerKeys[] = {
    {0, {VARIANT_TRUE, 0, {0, 0, 0}, {1, 1, 1}, {0, 0, 350}, {10, 10, 0}}},
    {10, {VARIANT_FALSE, 60, {100, 50, 20}, {2, 2, 1}, {0, 30, 20}, {10, 10, 0}}},
    {20, {VARIANT_FALSE, 100, {150, 150, 0}, {1, 1, 1}, {0, 0, 40}, {20, 0, 0}}},
};

struct ExpectedLayer {
  bool visible;
  LONG transparency;
  WKSPointZ translation, scale, rotation, center;
};

// The layer's state at time, computed from the keyframe table.
ExpectedLayer LayerAt(double time) {
  int at = 0;
  while (at + 1 < 3 && kLayerKeys[at + 1].time <= time) ++at;
  const LayerValues& v0 = kLayerKeys[at].values;
  if (at == 2)
    return {v0.visible != VARIANT_FALSE, v0.transparency, v0.translation, v0.scale, v0.rotation,
            v0.center};
  const LayerValues& v1 = kLayerKeys[at + 1].values;
  const LayerValues& prev = kLayerKeys[at == 0 ? 0 : at - 1].values;
  const LayerValues& next = kLayerKeys[at + 1 == 2 ? 2 : at + 2].values;
  const bool noPrevious = at == 0, noNext = at + 1 == 2;
  const double s = (time - kLayerKeys[at].time) / (kLayerKeys[at + 1].time - kLayerKeys[at].time);

  ExpectedLayer e{};
  e.visible = v0.visible != VARIANT_FALSE;
  e.transparency = LONG(std::trunc(v0.transparency + s * (v1.transparency - v0.transparency)));
  e.translation = Bezier(prev.translation, v0.translation, v1.translation, next.translation,
                         noPrevious, noNext, s);
  e.scale = Bezier(prev.scale, v0.scale, v1.scale, next.scale, noPrevious, noNext, s);
  e.center = Bezier(prev.center, v0.center, v1.center, next.center, noPrevious, noNext, s);
  double r0[3] = {v0.rotation.X, v0.rotation.Y, v0.rotation.Z};
  double r1[3] = {v1.rotation.X, v1.rotation.Y, v1.rotation.Z};
  double r[3];
  for (int i = 0; i < 3; ++i) {
    ShortWay(r0[i], r1[i]);
    r[i] = Ease(r0[i], r1[i], s);
  }
  e.rotation = {r[0], r[1], r[2]};
  return e;
}

struct SceneKey {
  double time, ve;
  LONG azimuth, inclination, contrast, rgb;
};

const SceneKey kSceneKeys[] = {{0, 1, 350, 20, 40, 0x0000FF}, {10, 3, 30, 60, 90, 0xFF0000}};

// The difference a - b brought into (-180, 180].
double AngleBetween(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

class Playback : public HostScene {
 protected:
  void SetUp() override {
    HostScene::SetUp();
    layerTrack = {a.get(), {}, {}, 6};
    for (const LayerKey& key : kLayerKeys) {
      ComPtr<IKeyframe> k = LayerKeyframeAt(key.time);
      SetLayerValues(k.get(), key.values);
      layerTrack.keys.push_back(k.query<IKxKeyframe>());
      layerTrack.times.push_back(key.time);
    }
    sceneTrack = {scene(), {}, {}, 5};
    for (const SceneKey& key : kSceneKeys) {
      ComPtr<IKeyframe> k = SceneKeyframeAt(key.time);
      k->SetDoubleValue(0, key.ve);
      k->SetLongValue(1, key.azimuth);
      k->SetLongValue(2, key.inclination);
      k->SetLongValue(3, key.contrast);
      k->SetColorValue(4, MakeColor(key.rgb).get());
      sceneTrack.keys.push_back(k.query<IKxKeyframe>());
      sceneTrack.times.push_back(key.time);
    }
  }
  Track layerTrack, sceneTrack;
};

TEST_F(Playback, LayerAndSceneFollowTheirKeyframesFrameByFrame) {
  ComPtr<IUnknown> container = com_query<IUnknown>(scene());
  LONG frames = 0;
  for (double time : {0.0, 2.5, 5.0, 7.5, 9.99, 10.0, 12.5, 15.0, 17.5, 20.0}) {
    PlayFrame(container.get(), layerTrack, time);
    PlayFrame(container.get(), sceneTrack, std::min(time, 10.0));
    ++frames;
    SCOPED_TRACE("time " + std::to_string(time));

    // The layer.
    const ExpectedLayer e = LayerAt(time);
    VARIANT_BOOL visible = 7;
    a->GetVisible(&visible);
    EXPECT_EQ(visible != VARIANT_FALSE, e.visible);
    const Transparency t = TransparencyOf(scene(), a.get());
    EXPECT_EQ(t.sceneGraph, e.transparency);
    EXPECT_EQ(t.layer, e.transparency);
    EXPECT_EQ(t.filter, e.transparency > 0);
    if (t.filter) {
      EXPECT_EQ(t.alpha, SHORT(std::trunc(255 - e.transparency * 2.55)));
    }
    ComPtr<ITransformNode> transform = TransformOf(scene(), a.get());
    ASSERT_TRUE(transform);
    const TransformState s = StateOf(transform.get());
    ExpectNear(e.translation, s.translation, 1e-9, "translation");
    ExpectNear(e.scale, s.scale, 1e-9, "scale");
    ExpectNear(e.rotation, s.rotation, 1e-9, "rotation");
    ExpectNear(e.center, s.center, 1e-9, "centre");
    EXPECT_TRUE(s.enabled);
    EXPECT_TRUE(s.changing);
    EXPECT_EQ(RefreshCount(transform.get()), frames);
    ExpectNear(TransformMatrix(e.scale, e.rotation, e.center, e.translation),
               MatrixOf(transform.get()), 1e-9);

    // The scene.
    const double f = std::min(time, 10.0) / 10;
    const SceneSettings scene = SettingsOf(this->scene());
    EXPECT_NEAR(scene.ve, 1 + 2 * f, 1e-12);
    EXPECT_NEAR(AngleBetween(scene.azimuth * 180 / std::numbers::pi, 350 + 40 * f), 0, 1e-9);
    EXPECT_NEAR(scene.inclination * 180 / std::numbers::pi, 20 + 40 * f, 1e-9);
    EXPECT_EQ(scene.contrast, LONG(std::trunc(40 + 50 * f)));
    EXPECT_NEAR(scene.background.r, 1 - f, 1e-6);
    EXPECT_EQ(scene.background.g, 0.0f);
    EXPECT_NEAR(scene.background.b, f, 1e-6);
  }
  // The layer's keyframes report the changed object; the scene's never do.
  VARIANT_BOOL changed = VARIANT_FALSE;
  layerTrack.keys[0]->GetObjectChanged(&changed);
  EXPECT_EQ(changed, VARIANT_TRUE);
  sceneTrack.keys[0]->GetObjectChanged(&changed);
  EXPECT_EQ(changed, VARIANT_FALSE);
}

// Playback leaves the keyframes' own values as they were.
TEST_F(Playback, KeyframesKeepTheirValues) {
  ComPtr<IUnknown> container = com_query<IUnknown>(scene());
  for (double time : {3.0, 6.0, 11.0}) {
    PlayFrame(container.get(), layerTrack, time);
    PlayFrame(container.get(), sceneTrack, std::min(time, 10.0));
  }
  for (int i = 0; i < 3; ++i) {
    ComPtr<IKeyframe> k = layerTrack.keys[i].query<IKeyframe>();
    EXPECT_EQ(PointValue(k.get(), 2), kLayerKeys[i].values.translation);
    EXPECT_EQ(PointValue(k.get(), 4), kLayerKeys[i].values.rotation);
  }
  for (int i = 0; i < 2; ++i) {
    ComPtr<IKeyframe> k = sceneTrack.keys[i].query<IKeyframe>();
    EXPECT_EQ(LongValue(k.get(), 1), kSceneKeys[i].azimuth);
    EXPECT_EQ(LongValue(k.get(), 2), kSceneKeys[i].inclination);
  }
}

}  // namespace
