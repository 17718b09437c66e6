// The scene keyframe on a real host scene graph: ApplyToObject of the active settings,
// CaptureFromObject with the colour channel conversions, and the objects it accepts.
#include "layer_scene_support.h"

#include <cmath>
#include <numbers>

using namespace layer_scene_test;

namespace {

// Passes the fixture's scene twice, as the scene argument and, wrapped in a VARIANT, as the
// object. The tests that need the two to differ call the keyframe directly.
class SceneApply : public HostScene {
 protected:
  HRESULT Apply(IKeyframe* k) { return k->ApplyToObject(scene(), ObjectArg(scene()).get()); }
  HRESULT Capture(IKeyframe* k) { return k->CaptureFromObject(scene(), ObjectArg(scene()).get()); }
};

// The scene graph's settings come in radians, while the keyframe takes azimuth and inclination as
// whole degrees.
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

TEST_F(SceneApply, NewKeyframeWritesTheDefaults) {
  ASSERT_EQ(Apply(NewSceneKeyframe().get()), S_OK);
  const SceneSettings s = SettingsOf(scene());
  EXPECT_EQ(s.ve, 1.0);
  ComPtr<IGeoVector3D> sun = SunOf(scene());
  double x = 0, y = 0, z = 0;
  sun->QueryComponents(&x, &y, &z);
  // The default sun is the unit vector along (1, 1, 1), about 0.577 on each axis. Its inclination
  // is about 35.26 degrees, which a whole-degree property cannot express, so the vector is
  // compared and not the angles.
  const double third = 1 / std::sqrt(3.0);
  EXPECT_NEAR(x, third, 1e-15);
  EXPECT_NEAR(y, third, 1e-15);
  EXPECT_NEAR(z, third, 1e-15);
  EXPECT_EQ(s.contrast, 50);
  EXPECT_EQ(s.background, (Rgbf{1.0f, 1.0f, 1.0f}));
}

TEST_F(SceneApply, ValuesReachTheSceneGraph) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  k->SetDoubleValue(0, 2.5);
  k->SetLongValue(1, 200);
  k->SetLongValue(2, 30);
  k->SetLongValue(3, 80);
  k->SetColorValue(4, MakeColor(0xFF8000).get());  // blue 255, green 128, red 0
  ASSERT_EQ(Apply(k.get()), S_OK);
  const SceneSettings s = SettingsOf(scene());
  EXPECT_EQ(s.ve, 2.5);
  EXPECT_NEAR(Degrees(s.azimuth), 200, 1e-9);
  EXPECT_NEAR(Degrees(s.inclination), 30, 1e-9);
  EXPECT_EQ(s.contrast, 80);
  // The expected green is divided in double and then narrowed to float, 128 / 255 being about
  // 0.502. The comparison is exact, so the conversion under test must round to the very same
  // float.
  EXPECT_EQ(s.background, (Rgbf{0.0f, float(128 / 255.0), 1.0f}));
}

// Each flag off keeps that setting; the sun is written when azimuth or inclination is on.
TEST_F(SceneApply, OnlyActiveSettingsAreWritten) {
  // The indexes switched on, and which of the four host settings must then change. Azimuth (1) and
  // inclination (2) share the one column sun, since the host keeps both in a single vector.
  struct Case {
    std::vector<LONG> active;
    bool ve, sun, contrast, background;
  };
  const Case cases[] = {
      {{}, false, false, false, false},       {{0}, true, false, false, false},
      {{1}, false, true, false, false},       {{2}, false, true, false, false},
      {{3}, false, false, true, false},       {{4}, false, false, false, true},
      {{0, 1, 2, 3, 4}, true, true, true, true},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so that nothing written by an earlier case can pass for a write,
    // and the settings read here are the baseline for the inactive ones.
    vistaro::SceneBuilder fresh;
    const SceneSettings before = SettingsOf(fresh.scene());
    ComPtr<IKeyframe> k = NewSceneKeyframe();
    k->SetDoubleValue(0, 4);
    // Only the azimuth is set. The case with inclination alone active still expects 100 degrees in
    // the host, because the sun vector is written whole.
    k->SetLongValue(1, 100);
    k->SetLongValue(3, 10);
    k->SetColorValue(4, MakeColor(0x0000FF).get());
    ComPtr<ILongArray> list = ObCreate<ILongArray>(CLSID_LongArray);
    // The first case leaves the list empty: that switches every property off, and ApplyToObject
    // still returns S_OK without touching a setting.
    for (LONG i : c.active) list->Add(i);
    ASSERT_EQ(k->SetActiveProperties(list.get()), S_OK);
    ASSERT_EQ(k->ApplyToObject(fresh.scene(), ObjectArg(fresh.scene()).get()), S_OK);
    const SceneSettings after = SettingsOf(fresh.scene());
    const std::string what = "active count " + std::to_string(c.active.size());
    EXPECT_EQ(after.ve, c.ve ? 4.0 : before.ve) << what;
    // True exactly when the keyframe's azimuth reached the host. With both sun flags off the
    // azimuth must be something other than 100.
    EXPECT_EQ(std::fabs(Degrees(after.azimuth) - 100) < 1e-9, c.sun) << what;
    EXPECT_EQ(after.contrast, c.contrast ? 10 : before.contrast) << what;
    const Rgbf red{1, 0, 0};
    EXPECT_EQ(after.background, c.background ? red : before.background) << what;
  }
}

// The scene graph written is the object's, not the scene argument's.
TEST_F(SceneApply, TheObjectsSceneGraphIsWritten) {
  vistaro::SceneBuilder other;
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  k->SetLongValue(3, 99);
  // Both arguments are valid scenes, and only the second one, the object, may receive the
  // contrast.
  ASSERT_EQ(k->ApplyToObject(scene(), ObjectArg(other.scene()).get()), S_OK);
  EXPECT_EQ(SettingsOf(other.scene()).contrast, 99);
  EXPECT_EQ(SettingsOf(scene()).contrast, 50);
}

TEST_F(SceneApply, CaptureTakesEverySetting) {
  ComPtr<IHostSceneGraph> graph = sceneGraph();
  graph->SetVerticalExaggeration(3.25);
  graph->SetSunVector(MakeVector(45.9, -30.5).get());
  graph->SetSunContrast(72);
  graph->SetBackgroundColor(0.5f, 0.5f, 0.5f);

  ComPtr<IKeyframe> k = NewSceneKeyframe();
  ASSERT_EQ(Capture(k.get()), S_OK);
  // 3.25 has an exact binary form, so the value can be compared without a tolerance.
  EXPECT_EQ(DoubleValue(k.get(), 0), 3.25);
  EXPECT_EQ(LongValue(k.get(), 1), 45);   // 45.9 truncated, not rounded
  EXPECT_EQ(LongValue(k.get(), 2), -30);  // -30.5 toward zero
  EXPECT_EQ(LongValue(k.get(), 3), 72);
  EXPECT_EQ(ColorValue(k.get(), 4), 0x7F7F7F);  // 127.5 -> 127 in each byte
}

TEST_F(SceneApply, CaptureConvertsEachChannelByTruncation) {
  struct Case {
    Rgbf background;
    // Red sits in the lowest byte and blue in the third, so pure red is 0x0000FF. For {0.25, 0.5,
    // 0.75} the bytes are 63 (3F), 127 (7F) and 191 (BF), which reads 0xBF7F3F.
    LONG rgb;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0x000000},
      {{1, 1, 1}, 0xFFFFFF},
      {{1, 0, 0}, 0x0000FF},
      {{0, 0, 1}, 0xFF0000},
      {{0.25f, 0.5f, 0.75f}, 0xBF7F3F},  // 63.75, 127.5, 191.25
      {{0.999f, 0.001f, 0.9961f}, 0xFE00FE},  // 254.745, 0.255, 254.0055
  };
  for (const Case& c : cases) {
    sceneGraph()->SetBackgroundColor(c.background.r, c.background.g, c.background.b);
    ComPtr<IKeyframe> k = NewSceneKeyframe();
    ASSERT_EQ(Capture(k.get()), S_OK);
    EXPECT_EQ(ColorValue(k.get(), 4), c.rgb);
  }
}

TEST_F(SceneApply, CaptureThenApplyRestoresTheScene) {
  ComPtr<IHostSceneGraph> graph = sceneGraph();
  graph->SetVerticalExaggeration(1.5);
  graph->SetSunVector(MakeVector(123.4, 56.7).get());
  graph->SetSunContrast(33);
  graph->SetBackgroundColor(0.2f, 0.4f, 0.6f);
  const SceneSettings captured = SettingsOf(scene());
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  // Read as properties, the captured angles would be truncated to whole degrees, 123 and 56. The
  // keyframe must keep the vector beside them for the later comparison within 1e-12 to hold.
  ASSERT_EQ(Capture(k.get()), S_OK);

  // Overwrites the host with the defaults; without this step the old settings would still be there
  // and the second apply would prove nothing.
  ASSERT_EQ(Apply(NewSceneKeyframe().get()), S_OK);  // something else in between
  ASSERT_EQ(Apply(k.get()), S_OK);
  const SceneSettings restored = SettingsOf(scene());
  EXPECT_EQ(restored.ve, captured.ve);
  EXPECT_NEAR(restored.azimuth, captured.azimuth, 1e-12);  // the vector itself, not degrees
  EXPECT_NEAR(restored.inclination, captured.inclination, 1e-12);
  EXPECT_EQ(restored.contrast, captured.contrast);
  // Each channel comes back as its byte / 255 (0.2 is byte 51, 0.4 byte 102, 0.6 byte 153).
  EXPECT_EQ(restored.background, (Rgbf{float(51 / 255.0), float(102 / 255.0), float(153 / 255.0)}));
}

// Every byte survives apply and capture: b / 255 as a float, times 255 in single
// precision, truncated, gives b again.
TEST_F(SceneApply, EveryByteSurvivesApplyAndCapture) {
  // Two keyframes, so that the colour read from the second can only have come through the scene
  // graph and not from the one that was set.
  ComPtr<IKeyframe> out = NewSceneKeyframe(), in = NewSceneKeyframe();
  for (LONG b = 0; b < 256; ++b) {
    // The shifts bind tighter than |, so red is b, green 255 - b and blue the low byte of b * 7.
    // For b = 100 these are 100, 155 and 188, giving 0xBC9B64. As 7 is odd, blue also takes each
    // of the 256 values once, and mixed-up channels show.
    const LONG rgb = b | (255 - b) << 8 | ((b * 7) & 255) << 16;
    ASSERT_EQ(out->SetColorValue(4, MakeColor(rgb).get()), S_OK);
    ASSERT_EQ(Apply(out.get()), S_OK);
    ASSERT_EQ(Capture(in.get()), S_OK);
    ASSERT_EQ(ColorValue(in.get(), 4), rgb) << b;
  }
}

// Changing the keyframe after a capture does not change the scene graph's own sun.
TEST_F(SceneApply, CapturedSunIsTheKeyframesOwnCopy) {
  sceneGraph()->SetSunVector(MakeVector(10, 20).get());
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  ASSERT_EQ(Capture(k.get()), S_OK);
  // Setting an angle changes the keyframe's sun. If capture had kept the host's own vector, the
  // scene would now stand at 250 and -10 degrees.
  ASSERT_EQ(k->SetLongValue(1, 250), S_OK);
  ASSERT_EQ(k->SetLongValue(2, -10), S_OK);
  const SceneSettings s = SettingsOf(scene());
  EXPECT_NEAR(Degrees(s.azimuth), 10, 1e-9);
  EXPECT_NEAR(Degrees(s.inclination), 20, 1e-9);
}

TEST_F(SceneApply, WrongObjectsAndScenesAreRefusedWithNothingWritten) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  // 7 and 1 differ from the scene's 1.0 and 50, so a write in either direction is visible at the
  // end: an apply would change the scene, a capture would change the keyframe.
  k->SetDoubleValue(0, 7);
  k->SetLongValue(3, 1);
  // A valid next keyframe, so that a refused Interpolate is down to the scene or the object and
  // not to this argument.
  ComPtr<IKeyframe> next = SceneKeyframeAt(1);
  ComPtr<IHostScene> bare = BareScene();
  struct Case {
    const char* what;
    IHostScene* scene;
    Variant object;
    HRESULT expected;
  };
  // Two kinds of failure: a missing scene or an object that is no scene gives E_INVALIDARG, while
  // a proper scene that has no scene graph gives E_FAIL.
  const Case cases[] = {
      {"null scene", nullptr, ObjectArg(scene()), E_INVALIDARG},
      {"no object", scene(), NotAnObject(), E_INVALIDARG},
      {"null object", scene(), ObjectArg(nullptr), E_INVALIDARG},
      {"a layer", scene(), ObjectArg(a.get()), E_INVALIDARG},
      {"a colour", scene(), ObjectArg(MakeColor(0).get()), E_INVALIDARG},
      {"no scene graph", scene(), ObjectArg(bare.get()), E_FAIL},
  };
  // Every case runs through apply, capture and the interpolation of all five properties, which
  // must agree on the error code.
  for (const Case& c : cases) {
    EXPECT_EQ(k->ApplyToObject(c.scene, c.object.get()), c.expected) << c.what;
    EXPECT_EQ(k->CaptureFromObject(c.scene, c.object.get()), c.expected) << c.what;
    for (LONG property = 0; property < 5; ++property)
      EXPECT_EQ(k->Interpolate(c.scene, c.object.get(), property, 0.5, next.get(), nullptr, nullptr),
                c.expected)
          << c.what << " property " << property;
  }
  // Refresh needs no scene graph: it only drops the frame's working vector.
  EXPECT_EQ(k->RefreshObject(scene(), ObjectArg(bare.get()).get()), S_OK);
  // The scene without a scene graph is skipped here, since refreshing it succeeds as shown just
  // above. The argument errors stay errors for RefreshObject too.
  for (const Case& c : cases) {
    if (c.expected == E_INVALIDARG) {
      EXPECT_EQ(k->RefreshObject(c.scene, c.object.get()), E_INVALIDARG) << c.what;
    }
  }
  const SceneSettings s = SettingsOf(scene());
  EXPECT_EQ(s.ve, 1.0);
  EXPECT_EQ(s.contrast, 50);
  // Still the value set at the start, so no refused capture reached the keyframe.
  EXPECT_EQ(DoubleValue(k.get(), 0), 7.0);
}

}  // namespace
