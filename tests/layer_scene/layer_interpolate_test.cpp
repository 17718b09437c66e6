// Interpolate of the layer keyframe on a real host layer: the common checks, visibility
// switching at the time stamps, transparency linear and truncated, the point properties
// linear on simple segments and along curves through the neighbours otherwise, rotations
// the short way round, and the object-changed flag.
#include "layer_scene_support.h"

using namespace layer_scene_test;

namespace {

// Time stamps of 0 and 1 make the time passed to At equal to the fraction of the segment, as long
// as a test leaves the stamps alone.
class LayerInterpolate : public HostScene {
 protected:
  void SetUp() override {
    HostScene::SetUp();
    start = LayerKeyframeAt(0);
    end = LayerKeyframeAt(1);
    ASSERT_TRUE(start && end);
  }
  // Calls Interpolate on start with the fixture's layer A. Leaving out both neighbours makes the
  // segment simple, so points come out linear; the curve tests pass at least one.
  HRESULT At(LONG property, double time, IKeyframe* next, IKeyframe* before = nullptr,
             IKeyframe* after = nullptr) {
    return start->Interpolate(scene(), ObjectArg(a.get()).get(), property, time, next, before,
                              after);
  }
  LONG HostTransparency() { return TransparencyOf(scene(), a.get()).sceneGraph; }
  // A missing transform node is reported as a failure and answered with a zeroed state, because
  // EXPECT lets the function go on and the node would otherwise be dereferenced as null.
  TransformState Host() {
    ComPtr<ITransformNode> node = TransformOf(scene(), a.get());
    EXPECT_TRUE(node);
    return node ? StateOf(node.get()) : TransformState{};
  }
  VARIANT_BOOL HostVisible() {
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a getter that writes nothing fails
    // a comparison with either.
    VARIANT_BOOL visible = 7;
    a->GetVisible(&visible);
    return visible;
  }

  ComPtr<IKeyframe> start, end;
};

// ---- The common checks ------------------------------------------------------------------------

TEST_F(LayerInterpolate, ChecksComeBeforeAnyWrite) {
  // The segment runs from 2 to 4 with different percents at its ends, so an accepted call at time
  // 3 would leave 50 on the host and give itself away.
  start->SetTimeStamp(2);
  end->SetTimeStamp(4);
  start->SetLongValue(1, 30);
  end->SetLongValue(1, 70);
  // This local hides the fixture's scene(), hence the this-> further down. Its stamp equals end's,
  // so in the last case the keyframe class is the one thing wrong with next.
  ComPtr<IKeyframe> scene = SceneKeyframeAt(4);
  struct Case {
    const char* what;
    LONG property;
    double time;
    IKeyframe* next;
    HRESULT expected;
  };
  // Valid indexes are 0 to 5. A wrong index or an unusable next is an error, while a time outside
  // the segment is S_FALSE, which still counts as success for SUCCEEDED; callers have to compare
  // the code itself.
  const Case cases[] = {
      {"index above the table", 6, 3, end.get(), E_INVALIDARG},
      {"negative index", -1, 3, end.get(), E_INVALIDARG},
      {"before this keyframe", 1, 1.5, end.get(), S_FALSE},
      {"before this keyframe, visibility", 0, 1.5, end.get(), S_FALSE},
      {"after next", 1, 4.5, end.get(), S_FALSE},
      {"no next", 1, 3, nullptr, E_INVALIDARG},
      {"next of another class", 2, 3, scene.get(), E_INVALIDARG},
  };
  for (const Case& c : cases)
    EXPECT_EQ(At(c.property, c.time, c.next), c.expected) << c.what;
  EXPECT_EQ(start->Interpolate(this->scene(), NotAnObject().get(), 1, 3, end.get(), nullptr, nullptr),
            E_INVALIDARG);
  // Both readings must still be those of an untouched layer. A point write would have inserted a
  // transform node, so its absence covers the property 2 case as well.
  EXPECT_EQ(HostTransparency(), 0);
  EXPECT_FALSE(TransformOf(this->scene(), a.get()));
}

TEST_F(LayerInterpolate, InactivePropertiesAreNotWritten) {
  start->SetLongValue(1, 30);
  end->SetLongValue(1, 70);
  // An inactive property is skipped with S_OK, not reported as an error. Had the value been
  // written, the host would hold 50.
  start->SetPropertyActive(1, VARIANT_FALSE);
  EXPECT_EQ(At(1, 0.5, end.get()), S_OK);
  EXPECT_EQ(HostTransparency(), 0);
  start->SetPropertyActive(1, VARIANT_TRUE);
  end->SetPropertyActive(1, VARIANT_FALSE);  // next's flag counts as well
  EXPECT_EQ(At(1, 0.5, end.get()), S_OK);
  EXPECT_EQ(HostTransparency(), 0);
  end->SetPropertyActive(2, VARIANT_FALSE);
  end->SetPointValue(2, MakePoint({5, 5, 5}).get());
  EXPECT_EQ(At(2, 0.5, end.get()), S_OK);
  // The flag is checked before the transform node is looked for, so skipping a point property does
  // not insert a node either.
  EXPECT_FALSE(TransformOf(scene(), a.get()));
  EXPECT_EQ(ObjectChanged(start.get()), VARIANT_FALSE);
}

// ---- Visibility -------------------------------------------------------------------------------

TEST_F(LayerInterpolate, VisibilityIsThisKeyframesAndNeedsNoNext) {
  // The two keyframes disagree, so the value found on the host can have come from start alone,
  // even at 0.99, close to end.
  start->SetBooleanValue(0, VARIANT_FALSE);
  end->SetBooleanValue(0, VARIANT_TRUE);
  EXPECT_EQ(At(0, 0.99, nullptr), S_OK);
  EXPECT_EQ(HostVisible(), VARIANT_FALSE);
  VARIANT_BOOL graph = 7;
  // The scene graph keeps a visibility of its own besides the layer's, and both have to be
  // written.
  sceneGraph()->GetLayerVisible(a.get(), &graph);
  EXPECT_EQ(graph, VARIANT_FALSE);
  // Also past next's time stamp: visibility is not interpolated.
  EXPECT_EQ(At(0, 5, end.get()), S_OK);
  EXPECT_EQ(HostVisible(), VARIANT_FALSE);
  // The same null next that visibility accepts is refused for an interpolated property.
  EXPECT_EQ(At(1, 0.5, nullptr), E_INVALIDARG);
}

// ---- Transparency -----------------------------------------------------------------------------

TEST_F(LayerInterpolate, TransparencyIsLinearAndTruncated) {
  // Truncation goes toward zero, not down: -50 + 100 * 0.245 = -25.5 gives -25. Negative percents
  // are passed through without clamping.
  struct Case {
    LONG p0, p1;
    double time;
    LONG expected;
  };
  const Case cases[] = {
      {0, 100, 0.255, 25},  // 25.5
      {100, 0, 0.255, 74},  // 74.5
      {0, 100, 0, 0},   {0, 100, 1, 100}, {10, 20, 0.99, 19},  // 19.9
      {-50, 50, 0.25, -25}, {-50, 50, 0.245, -25},  // -25.5 toward zero
  };
  for (const Case& c : cases) {
    // New keyframes for each case, but the same host layer: its percent carries over from case to
    // case. The last case expects the -25 already there, so a result of -26 would show as a
    // change.
    ComPtr<IKeyframe> k0 = LayerKeyframeAt(0), k1 = LayerKeyframeAt(1);
    k0->SetLongValue(1, c.p0);
    k1->SetLongValue(1, c.p1);
    ASSERT_EQ(k0->Interpolate(scene(), ObjectArg(a.get()).get(), 1, c.time, k1.get(), nullptr, nullptr), S_OK);
    EXPECT_EQ(HostTransparency(), c.expected) << c.p0 << " to " << c.p1 << " at " << c.time;
    EXPECT_EQ(TransparencyOf(scene(), a.get()).layer, SHORT(c.expected));
  }
}

// Passing the keyframe as its own next gives a segment of no length, which must yield the stored
// values exactly. The rotation of 350 stays 350, since equal angles need no wrap.
TEST_F(LayerInterpolate, NextBeingThisKeyframeWritesItsOwnValues) {
  start->SetLongValue(1, 45);
  start->SetPointValue(2, MakePoint({3, 4, 5}).get());
  start->SetPointValue(4, MakePoint({350, 10, 20}).get());
  start->SetTimeStamp(1);
  for (LONG property = 1; property <= 5; ++property)
    ASSERT_EQ(At(property, 1, start.get()), S_OK) << property;
  // The keyframe's own stamp is also the end of the segment, so any later time lies outside.
  EXPECT_EQ(At(1, 1.5, start.get()), S_FALSE);  // past its own time stamp
  EXPECT_EQ(HostTransparency(), 45);
  const TransformState s = Host();
  EXPECT_EQ(s.translation, (WKSPointZ{3, 4, 5}));
  EXPECT_EQ(s.rotation, (WKSPointZ{350, 10, 20}));
  // The scale was not set above; a new layer keyframe holds 1, 1, 1.
  EXPECT_EQ(s.scale, (WKSPointZ{1, 1, 1}));
}

TEST_F(LayerInterpolate, ALayerWithoutExtensionsFailsTheTransparency) {
  vistaro::LayerOptions options;
  options.extensions = false;
  ComPtr<IHostLayer> layer = build.Layer(u"NoExtensions", options);
  end->SetLongValue(1, 80);
  EXPECT_EQ(start->Interpolate(scene(), ObjectArg(layer.get()).get(), 1, 0.5, end.get(), nullptr, nullptr),
            E_FAIL);
  // The failure comes before the first write, so the scene graph still has the old percent and not
  // the 40 that was due.
  EXPECT_EQ(TransparencyOf(scene(), layer.get()).sceneGraph, 0);
  // The early return needs no extensions: the percent is there already.
  end->SetLongValue(1, 0);
  EXPECT_EQ(start->Interpolate(scene(), ObjectArg(layer.get()).get(), 1, 0.5, end.get(), nullptr, nullptr),
            S_OK);
}

// ---- Points on simple segments ------------------------------------------------------------------

TEST_F(LayerInterpolate, PointsAreLinearOnASimpleSegment) {
  // A segment that does not begin at 0 shows that time is made relative to start: 12.5 is the
  // fraction 0.25, which puts the translation at (2.5, 5, 7.5).
  start->SetTimeStamp(10);
  end->SetTimeStamp(20);
  // Entry i belongs to property 2 + i: translation, scale, rotation, centre. The rotation angles
  // differ by less than 180, so none is wrapped and plain Linear is the right expectation.
  const WKSPointZ from[] = {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}};
  const WKSPointZ to[] = {{10, 20, 30}, {3, 2, 0.5}, {40, -80, 120}, {4, 8, 12}};
  for (LONG i = 0; i < 4; ++i) {
    start->SetPointValue(2 + i, MakePoint(from[i]).get());
    end->SetPointValue(2 + i, MakePoint(to[i]).get());
  }
  for (double time : {10.0, 12.5, 17.5, 20.0}) {
    const double s = (time - 10) / 10;
    for (LONG property = 2; property <= 5; ++property)
      ASSERT_EQ(At(property, time, end.get()), S_OK);
    const TransformState h = Host();
    ExpectNear(Linear(from[0], to[0], s), h.translation, 1e-12, "translation");
    ExpectNear(Linear(from[1], to[1], s), h.scale, 1e-12, "scale");
    ExpectNear(Linear(from[2], to[2], s), h.rotation, 1e-12, "rotation");
    ExpectNear(Linear(from[3], to[3], s), h.center, 1e-12, "centre");
  }
}

// Both neighbours given as the segment's own ends also make the segment simple.
TEST_F(LayerInterpolate, OwnEndsAsNeighboursAreASimpleSegment) {
  end->SetPointValue(2, MakePoint({8, 0, 0}).get());
  // The result tells the two paths apart: linear gives 8 * 0.25 = 2, whereas the curve with these
  // neighbours would give 1.925.
  ASSERT_EQ(At(2, 0.25, end.get(), start.get(), end.get()), S_OK);
  ExpectNear({2, 0, 0}, Host().translation, 1e-12);
}

TEST_F(LayerInterpolate, RotationTakesTheShortWayRound) {
  struct Case {
    WKSPointZ from, to;
    double time;
    WKSPointZ expected;
  };
  // When two angles lie more than 180 apart, the larger one loses 360 first. 350 to 10 becomes -10
  // to 10, halfway 0; 10 to 350 becomes 10 to -10, a quarter of the way 5; 0 to 181 becomes 0 to
  // -179, halfway -89.5.
  const Case cases[] = {
      {{350, 0, 0}, {10, 0, 0}, 0.5, {0, 0, 0}},
      {{10, 0, 0}, {350, 0, 0}, 0.25, {5, 0, 0}},
      {{0, 0, 0}, {0, 180, 0}, 0.5, {0, 90, 0}},     // exactly 180: no wrap
      {{0, 0, 0}, {0, 0, 181}, 0.5, {0, 0, -89.5}},  // not brought back into range
  };
  for (const Case& c : cases) {
    start->SetPointValue(4, MakePoint(c.from).get());
    end->SetPointValue(4, MakePoint(c.to).get());
    ASSERT_EQ(At(4, c.time, end.get()), S_OK);
    ExpectNear(c.expected, Host().rotation, 1e-12, "rotation");
  }
}

TEST_F(LayerInterpolate, ADegenerateSpanWritesTheStartValue) {
  // Both stamps are now 0, so there is no span to divide by. The call is still valid, since time 0
  // lies on both ends, and next's values must have no influence.
  end->SetTimeStamp(0);
  start->SetPointValue(2, MakePoint({1, 2, 3}).get());
  end->SetPointValue(2, MakePoint({9, 9, 9}).get());
  start->SetLongValue(1, 20);
  end->SetLongValue(1, 90);
  ASSERT_EQ(At(2, 0, end.get()), S_OK);
  ASSERT_EQ(At(1, 0, end.get()), S_OK);
  EXPECT_EQ(Host().translation, (WKSPointZ{1, 2, 3}));
  EXPECT_EQ(HostTransparency(), 20);
}

// ---- Points along curves --------------------------------------------------------------------------

class LayerCurve : public LayerInterpolate {
 protected:
  // Adds a keyframe on either side, giving stamps -1, 0, 1 and 2. The base SetUp has to run first
  // because start and end go into the array below.
  void SetUp() override {
    LayerInterpolate::SetUp();
    before = LayerKeyframeAt(-1);
    after = LayerKeyframeAt(2);
    const WKSPointZ points[4] = {{-10, 5, 0}, {0, 0, 0}, {10, 10, 4}, {30, 0, 8}};
    IKeyframe* keyframes[4] = {before.get(), start.get(), end.get(), after.get()};
    for (int i = 0; i < 4; ++i) {
      keyframes[i]->SetPointValue(2, MakePoint(points[i]).get());
      // The centre gets the same points as the translation, so one expected curve serves for both.
      keyframes[i]->SetPointValue(5, MakePoint(points[i]).get());
      keyframes[i]->SetPointValue(3, MakePoint({1 + i * 0.5, 1, 2 - i * 0.25}).get());
      // The rotations are (0, 10, 0), (100, 10, -30), (200, 10, -60) and (300, 10, -90); the 100
      // degrees between neighbours stay below the wrap.
      keyframes[i]->SetPointValue(4, MakePoint({i * 100.0, 10, -i * 30.0}).get());
    }
    p = {points[0], points[1], points[2], points[3]};
  }
  ComPtr<IKeyframe> before, after;
  std::array<WKSPointZ, 4> p;
};

TEST_F(LayerCurve, PointsFollowTheCurveThroughTheNeighbours) {
  for (double s : {0.0, 0.2, 0.5, 0.8, 1.0}) {
    ASSERT_EQ(At(2, s, end.get(), before.get(), after.get()), S_OK);
    ASSERT_EQ(At(5, s, end.get(), before.get(), after.get()), S_OK);
    // The arguments follow time order: before, start, end, after. The fraction s can be used as
    // the time because start and end are at 0 and 1.
    const WKSPointZ expected = Bezier(p[0], p[1], p[2], p[3], false, false, s);
    ExpectNear(expected, Host().translation, 1e-9, "translation");
    ExpectNear(expected, Host().center, 1e-9, "centre");
  }
  // The curve passes this keyframe's and next's points at the ends.
  ASSERT_EQ(At(2, 1, end.get(), before.get(), after.get()), S_OK);
  // At fraction 1 the weights of the other three control points are zero, which allows the tighter
  // tolerance.
  ExpectNear(p[2], Host().translation, 1e-12);
}

// A missing neighbour is told to the curve: the handle runs along the segment at that end.
TEST_F(LayerCurve, AMissingNeighbourStraightensItsEnd) {
  const struct {
    bool first, last;  // no keyframe before / after the segment
  } cases[] = {{true, false}, {false, true}};
  // One neighbour is enough to leave the linear path; the side without one gets a handle along the
  // segment. With both missing the segment would be simple.
  for (const auto& c : cases) {
    IKeyframe* b = c.first ? nullptr : before.get();
    IKeyframe* n = c.last ? nullptr : after.get();
    ASSERT_EQ(At(2, 0.3, end.get(), b, n), S_OK);
    ExpectNear(Bezier(p[0], p[1], p[2], p[3], c.first, c.last, 0.3), Host().translation, 1e-9);
  }
}

TEST_F(LayerCurve, ScaleFollowsTheCurveToo) {
  ASSERT_EQ(At(3, 0.4, end.get(), before.get(), after.get()), S_OK);
  // These are the SetUp scales for i = 0 to 3. They are evenly spaced, so the path is straight but
  // not evenly paced: at 0.4 x is 1.6976, where linear would give 1.7.
  ExpectNear(Bezier({1, 1, 2}, {1.5, 1, 1.75}, {2, 1, 1.5}, {2.5, 1, 1.25}, false, false, 0.4),
             Host().scale, 1e-9, "scale");
}

// Rotations are eased angle by angle the short way; the neighbours do not change them.
TEST_F(LayerCurve, RotationIsEasedAndIgnoresTheNeighbours) {
  for (double s : {0.25, 0.5, 0.75}) {
    ASSERT_EQ(At(4, s, end.get(), before.get(), after.get()), S_OK);
    // The x and z angles of start and end from SetUp; y is 10 in both. At 0.25 the eased x is
    // 124.0625 instead of the linear 125.
    double x0 = 100, x1 = 200, z0 = -30, z1 = -60;
    ShortWay(x0, x1);
    ShortWay(z0, z1);
    ExpectNear({Ease(x0, x1, s), 10, Ease(z0, z1, s)}, Host().rotation, 1e-9, "rotation");
  }
  // Holds the result for 0.75, the last pass of the loop, so the call below must use the same
  // fraction.
  const WKSPointZ eased = Host().rotation;
  after->SetPointValue(4, MakePoint({-500, 77, 900}).get());
  // Both neighbours differ from the loop's, yet after is not end, so the segment is still not
  // simple and the easing stays in force.
  ASSERT_EQ(At(4, 0.75, end.get(), start.get(), after.get()), S_OK);
  ExpectNear(eased, Host().rotation, 1e-12);
}

TEST_F(LayerCurve, WrappedRotationIsEasedTheShortWay) {
  start->SetPointValue(4, MakePoint({0, 0, 350}).get());
  end->SetPointValue(4, MakePoint({0, 0, 20}).get());
  // 350 becomes -10, so the middle is 5; without the wrap it would be 185.
  ASSERT_EQ(At(4, 0.5, end.get(), before.get(), after.get()), S_OK);
  ExpectNear({0, 0, Ease(-10, 20, 0.5)}, Host().rotation, 1e-9);
}

// ---- The object-changed flag ------------------------------------------------------------------

TEST_F(LayerInterpolate, ObjectChangedOnceAPointPropertyIsWritten) {
  // Transparency and visibility are written to the host but do not raise the flag; the scale write
  // below does, on the keyframe called and not on next.
  end->SetLongValue(1, 50);
  ASSERT_EQ(At(1, 0.5, end.get()), S_OK);
  ASSERT_EQ(At(0, 0.5, end.get()), S_OK);
  EXPECT_EQ(ObjectChanged(start.get()), VARIANT_FALSE);

  ASSERT_EQ(At(3, 0.5, end.get()), S_OK);
  EXPECT_EQ(ObjectChanged(start.get()), VARIANT_TRUE);
  EXPECT_EQ(ObjectChanged(end.get()), VARIANT_FALSE);
  // Refreshing does not clear the flag.
  ASSERT_EQ(start->RefreshObject(scene(), ObjectArg(a.get()).get()), S_OK);
  EXPECT_EQ(ObjectChanged(start.get()), VARIANT_TRUE);

  ComPtr<IClone> copy;
  // The flag is no part of the copied state: the clone starts with it down although the source has
  // it raised.
  ASSERT_EQ(start.query<IClone>()->Clone(copy.put()), S_OK);
  EXPECT_EQ(ObjectChanged(copy.query<IKeyframe>().get()), VARIANT_FALSE);
  // Assign does not pass it on either.
  ComPtr<IKeyframe> fresh = NewLayerKeyframe();
  ASSERT_EQ(fresh.query<IClone>()->Assign(start.query<IClone>().get()), S_OK);
  EXPECT_EQ(ObjectChanged(fresh.get()), VARIANT_FALSE);
}

// Interpolate writes one property into the transform as it stands: no reset, no refresh.
TEST_F(LayerInterpolate, PointWritesNeitherResetNorRefresh) {
  // Puts the transform node in place and accounts for the changing mark and the single refresh
  // expected at the end.
  ASSERT_EQ(start->RefreshObject(scene(), ObjectArg(a.get()).get()), S_OK);
  ComPtr<ITransformNode> node = TransformOf(scene(), a.get());
  // Set directly on the node, so it differs from the keyframe's own scale of 1, 1, 1. Writing more
  // than the one property asked for would replace it.
  node->SetScale(4, 4, 4);
  end->SetPointValue(2, MakePoint({10, 0, 0}).get());
  ASSERT_EQ(At(2, 0.5, end.get()), S_OK);
  const TransformState s = StateOf(node.get());
  EXPECT_EQ(s.scale, (WKSPointZ{4, 4, 4}));
  EXPECT_EQ(s.translation, (WKSPointZ{5, 0, 0}));
  EXPECT_TRUE(s.changing);
  EXPECT_EQ(RefreshCount(node.get()), 1);
}

}  // namespace
