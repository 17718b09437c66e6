// Interpolate of the scene keyframe on a real host scene graph: the common checks, the
// linear blends, the sun azimuth the short way round, the inclination in radians, both
// built in a working vector that RefreshObject drops, and the colour per channel.
#include "layer_scene_support.h"

#include <cmath>
#include <numbers>

using namespace layer_scene_test;

namespace {

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The difference a - b brought into (-180, 180].
double AngleBetween(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

class SceneInterpolate : public HostScene {
 protected:
  void SetUp() override {
    HostScene::SetUp();
    start = SceneKeyframeAt(0);
    end = SceneKeyframeAt(1);
    ASSERT_TRUE(start && end);
  }
  HRESULT At(LONG property, double time, IKeyframe* next, IKeyframe* from = nullptr) {
    IKeyframe* k = from ? from : start.get();
    return k->Interpolate(scene(), ObjectArg(scene()).get(), property, time, next, nullptr, nullptr);
  }
  HRESULT Refresh(IKeyframe* k = nullptr) {
    return (k ? k : start.get())->RefreshObject(scene(), ObjectArg(scene()).get());
  }
  SceneSettings Host() { return SettingsOf(scene()); }

  ComPtr<IKeyframe> start, end;
};

TEST_F(SceneInterpolate, ChecksComeBeforeAnyWrite) {
  start->SetTimeStamp(2);
  end->SetTimeStamp(4);
  start->SetLongValue(3, 10);
  end->SetLongValue(3, 90);
  ComPtr<IKeyframe> layer = LayerKeyframeAt(4);
  struct Case {
    const char* what;
    LONG property;
    double time;
    IKeyframe* next;
    HRESULT expected;
  };
  const Case cases[] = {
      {"index above the table", 5, 3, end.get(), E_INVALIDARG},
      {"negative index", -1, 3, end.get(), E_INVALIDARG},
      {"before this keyframe", 3, 1.5, end.get(), S_FALSE},
      {"after next", 3, 4.5, end.get(), S_FALSE},
      {"no next", 3, 3, nullptr, E_INVALIDARG},
      {"no next for the exaggeration", 0, 3, nullptr, E_INVALIDARG},
      {"next of another class", 3, 3, layer.get(), E_INVALIDARG},
  };
  for (const Case& c : cases) EXPECT_EQ(At(c.property, c.time, c.next), c.expected) << c.what;
  EXPECT_EQ(start->Interpolate(scene(), NotAnObject().get(), 3, 3, end.get(), nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(Host().contrast, 50);
}

TEST_F(SceneInterpolate, InactivePropertiesAreNotWritten) {
  start->SetColorValue(4, MakeColor(0x0000FF).get());
  end->SetColorValue(4, MakeColor(0xFF0000).get());
  end->SetPropertyActive(4, VARIANT_FALSE);
  EXPECT_EQ(At(4, 0.5, end.get()), S_OK);
  EXPECT_EQ(Host().background, (Rgbf{0, 0, 0}));  // the host's own black
  end->SetPropertyActive(4, VARIANT_TRUE);
  start->SetPropertyActive(4, VARIANT_FALSE);
  EXPECT_EQ(At(4, 0.5, end.get()), S_OK);
  EXPECT_EQ(Host().background, (Rgbf{0, 0, 0}));
}

TEST_F(SceneInterpolate, ExaggerationAndContrastAreLinear) {
  start->SetDoubleValue(0, 1);
  end->SetDoubleValue(0, 3);
  start->SetLongValue(3, 50);
  end->SetLongValue(3, 100);
  ASSERT_EQ(At(0, 0.25, end.get()), S_OK);
  ASSERT_EQ(At(3, 0.255, end.get()), S_OK);
  EXPECT_EQ(Host().ve, 1.5);
  EXPECT_EQ(Host().contrast, 62);  // 62.75 truncated
  end->SetLongValue(3, 0);
  ASSERT_EQ(At(3, 0.255, end.get()), S_OK);
  EXPECT_EQ(Host().contrast, 37);  // 37.25
}

TEST_F(SceneInterpolate, BackgroundBlendsEachChannel) {
  start->SetColorValue(4, MakeColor(0x0000FF).get());  // red
  end->SetColorValue(4, MakeColor(0xFF0000).get());    // blue
  ASSERT_EQ(At(4, 0.5, end.get()), S_OK);
  EXPECT_EQ(Host().background, (Rgbf{0.5f, 0, 0.5f}));
  ASSERT_EQ(At(4, 0.2, end.get()), S_OK);
  EXPECT_EQ(Host().background, (Rgbf{float(1 - 0.2), 0, 0.2f}));
}

TEST_F(SceneInterpolate, NextBeingThisKeyframeWritesItsOwnValues) {
  start->SetDoubleValue(0, 2);
  start->SetLongValue(1, 100);
  start->SetLongValue(3, 77);
  start->SetColorValue(4, MakeColor(0x00FF00).get());
  for (LONG property = 0; property < 5; ++property) ASSERT_EQ(At(property, 0, start.get()), S_OK);
  const SceneSettings s = Host();
  EXPECT_EQ(s.ve, 2);
  EXPECT_NEAR(Degrees(s.azimuth), 100, 1e-9);
  EXPECT_EQ(s.contrast, 77);
  EXPECT_EQ(s.background, (Rgbf{0, 1, 0}));
}

TEST_F(SceneInterpolate, AzimuthTakesTheShortWayRound) {
  struct Case {
    LONG a0, a1;
    double time, expected;
  };
  const Case cases[] = {
      {350, 10, 0.5, 0}, {10, 350, 0.25, 5}, {350, 30, 0.5, 10}, {90, 180, 0.5, 135},
      {0, 180, 0.5, 90},  // exactly 180 apart: no wrap
  };
  for (const Case& c : cases) {
    start->SetLongValue(1, c.a0);
    end->SetLongValue(1, c.a1);
    ASSERT_EQ(At(1, c.time, end.get()), S_OK);
    ASSERT_EQ(Refresh(), S_OK);
    EXPECT_NEAR(AngleBetween(Degrees(Host().azimuth), c.expected), 0, 1e-9)
        << c.a0 << " to " << c.a1 << " at " << c.time;
  }
}

TEST_F(SceneInterpolate, InclinationIsLinearInRadians) {
  start->SetLongValue(2, 10);
  end->SetLongValue(2, 50);
  start->SetLongValue(1, 30);
  ASSERT_EQ(At(2, 0.5, end.get()), S_OK);
  EXPECT_NEAR(Degrees(Host().inclination), 30, 1e-9);
  EXPECT_NEAR(Degrees(Host().azimuth), 30, 1e-9);  // the keyframe's own azimuth is kept
}

// Azimuth and inclination of one frame build one sun direction; the keyframe's own
// vector stays as it was.
TEST_F(SceneInterpolate, OneFrameCombinesAzimuthAndInclination) {
  start->SetLongValue(1, 0);
  start->SetLongValue(2, 0);
  end->SetLongValue(1, 90);
  end->SetLongValue(2, 60);
  ASSERT_EQ(At(1, 0.5, end.get()), S_OK);
  ASSERT_EQ(At(2, 0.5, end.get()), S_OK);
  EXPECT_NEAR(Degrees(Host().azimuth), 45, 1e-9);
  EXPECT_NEAR(Degrees(Host().inclination), 30, 1e-9);
  EXPECT_EQ(LongValue(start.get(), 1), 0);
  EXPECT_EQ(LongValue(start.get(), 2), 0);
}

// After RefreshObject the next frame starts again from the keyframe's own vector, so the
// inclination of the previous frame is not carried over.
TEST_F(SceneInterpolate, RefreshStartsTheNextFrameFromTheKeyframesOwnSun) {
  start->SetLongValue(1, 0);
  start->SetLongValue(2, 10);
  end->SetLongValue(1, 80);
  end->SetLongValue(2, 70);
  ASSERT_EQ(At(2, 1, end.get()), S_OK);
  ASSERT_EQ(At(1, 0.25, end.get()), S_OK);
  EXPECT_NEAR(Degrees(Host().inclination), 70, 1e-9);
  ASSERT_EQ(Refresh(), S_OK);
  ASSERT_EQ(At(1, 0.5, end.get()), S_OK);
  EXPECT_NEAR(Degrees(Host().azimuth), 40, 1e-9);
  EXPECT_NEAR(Degrees(Host().inclination), 10, 1e-9);
}

// Without a refresh the working vector lives on: the inclination of the frame before stays.
TEST_F(SceneInterpolate, WithoutRefreshTheWorkingSunCarriesOver) {
  start->SetLongValue(2, 10);
  end->SetLongValue(2, 70);
  ASSERT_EQ(At(2, 1, end.get()), S_OK);
  ASSERT_EQ(At(1, 0.5, end.get()), S_OK);
  EXPECT_NEAR(Degrees(Host().inclination), 70, 1e-9);
}

TEST_F(SceneInterpolate, ObjectNeverChanges) {
  end->SetDoubleValue(0, 5);
  ASSERT_EQ(At(0, 0.5, end.get()), S_OK);
  ASSERT_EQ(At(1, 0.5, end.get()), S_OK);
  EXPECT_EQ(ObjectChanged(start.get()), VARIANT_FALSE);
}

// Clone and Assign copy the values, not the frame's working vector.
TEST_F(SceneInterpolate, WorkingSunIsNotCopied) {
  start->SetLongValue(2, 10);
  end->SetLongValue(2, 70);
  ASSERT_EQ(At(2, 1, end.get()), S_OK);
  ComPtr<IClone> copy;
  ASSERT_EQ(start.query<IClone>()->Clone(copy.put()), S_OK);
  ComPtr<IKeyframe> clone = copy.query<IKeyframe>();
  clone->SetTimeStamp(0);
  ASSERT_EQ(At(1, 0.5, end.get(), clone.get()), S_OK);
  EXPECT_NEAR(Degrees(Host().inclination), 10, 1e-9);
  EXPECT_TRUE(ValuesEqual(start.get(), clone.get()));
}

}  // namespace
