// Evaluation of a generic track at a time: which keyframe interpolates towards which, with
// which neighbours, for every animated object and active property, and one refresh per
// object. The keyframes record the calls; the expected segments are read off the time
// stamps here.
#include "kxanimation_support.h"

#include <cmath>

namespace kx_test {
namespace {

// Keyframes at 0, 10, 20, 20, 30 (two share a time stamp).
class Evaluation : public HostScene {
 protected:
  void SetUp() override {
    HostScene::SetUp();
    if (HasFatalFailure()) return;
    type = SceneType();
    track = NewTrack(type.get());
    for (double time : kTimes) {
      keys.push_back(RecordingKeyframe(type.get(), time, journal));
      ASSERT_EQ(KeyframesOf(track.get())->InsertKeyframe(keys.back().get(), -1), S_OK);
    }
    ASSERT_EQ(track->AttachObject(scene()), S_OK);
  }
  IUnknown* K(int i) const { return keys[std::size_t(i)].get(); }

  static constexpr double kTimes[] = {0, 10, 20, 20, 30};
  Journal journal;
  ComPtr<IKxAnimationType> type;
  ComPtr<IKxAnimationTrack> track;
  std::vector<ComPtr<IKxKeyframe>> keys;
};

TEST_F(Evaluation, TheSegmentHoldingTheTimeInterpolatesWithItsNeighbours) {
  struct Case {
    double time;
    int start, next, before, after;
    double passed;  // the time the keyframe is given
  };
  const Case cases[] = {
      {-5, 0, 0, 0, 0, 0},  // before the first: the first towards itself at its stamp
      {0, 0, 1, 0, 2, 0},   // the first segment: no keyframe before it
      {5, 0, 1, 0, 2, 5},
      {10, 1, 2, 0, 3, 10},  // an inner segment: both neighbours
      {19.5, 1, 2, 0, 3, 19.5},
      {20, 3, 4, 2, 4, 20},  // equal stamps: the later keyframe starts the segment
      {25, 3, 4, 2, 4, 25},  // the last segment: no keyframe after it
      {30, 4, 4, 4, 4, 30},  // at and after the last: the last towards itself
      {99, 4, 4, 4, 4, 30},
  };
  const ComPtr<IUnknown> object = com_query<IUnknown>(scene());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    journal.clear();
    ASSERT_EQ(track->TrackOperation23(container().get(), c.time), S_OK);
    ASSERT_EQ(journal.interpolations.size(), 5u);
    for (LONG p = 0; p < 5; ++p) {
      const InterpolateCall& call = journal.interpolations[std::size_t(p)];
      EXPECT_EQ(call.property, p);
      EXPECT_EQ(call.keyframe, K(c.start));
      EXPECT_EQ(call.next, K(c.next));
      EXPECT_EQ(call.before, K(c.before));
      EXPECT_EQ(call.after, K(c.after));
      EXPECT_EQ(call.time, c.passed);
      EXPECT_EQ(call.object, object.get());
    }
    EXPECT_EQ(journal.refreshes, std::vector<IUnknown*>{K(c.start)});
  }
}

TEST_F(Evaluation, OnlyActivePropertiesAreInterpolated) {
  ASSERT_EQ(KeyframesOf(track.get())->SetActiveProperties(MakeLongList({4, 1}).get()), S_OK);
  ASSERT_EQ(track->TrackOperation23(container().get(), 15), S_OK);
  ASSERT_EQ(journal.interpolations.size(), 2u);
  EXPECT_EQ(journal.interpolations[0].property, 1);
  EXPECT_EQ(journal.interpolations[1].property, 4);
  EXPECT_EQ(journal.refreshes.size(), 1u);
}

TEST_F(Evaluation, EveryAttachedObjectIsDrivenAndRefreshedOnce) {
  ComPtr<IHostScene> other;
  ASSERT_EQ(vistaro::CreateScene(other.put()), S_OK);
  ASSERT_EQ(track->AttachObject(other.get()), S_OK);
  ASSERT_EQ(track->TrackOperation23(container().get(), 12), S_OK);
  ASSERT_EQ(journal.interpolations.size(), 10u);
  EXPECT_EQ(journal.interpolations[0].object, com_query<IUnknown>(scene()).get());
  EXPECT_EQ(journal.interpolations[5].object, com_query<IUnknown>(other.get()).get());
  EXPECT_EQ(journal.refreshes.size(), 2u);
}

TEST_F(Evaluation, NothingToEvaluate) {
  EXPECT_EQ(track->TrackOperation23(container().get(), std::nan("")), E_INVALIDARG);
  EXPECT_EQ(KeyframesOf(track.get())->RemoveAllKeyframes(), S_OK);
  EXPECT_EQ(track->TrackOperation23(container().get(), 1), S_FALSE);
  ComPtr<IKxAnimationTrack> empty = NewTrack(type.get());
  ASSERT_EQ(
      KeyframesOf(empty.get())->InsertKeyframe(RecordingKeyframe(type.get(), 0, journal).get(), -1),
      S_OK);
  EXPECT_EQ(empty->TrackOperation23(container().get(), 1), S_FALSE);  // no object
  EXPECT_TRUE(journal.interpolations.empty());
}

// The binary search finds the segment among many keyframes.
TEST_F(Evaluation, ManyKeyframes) {
  ComPtr<IKxAnimationTrack> many = NewTrack(type.get());
  std::vector<ComPtr<IKxKeyframe>> made;
  for (int i = 0; i < 1000; ++i) {
    made.push_back(RecordingKeyframe(type.get(), 0.5 * i, journal));
    ASSERT_EQ(KeyframesOf(many.get())->InsertKeyframe(made.back().get(), -1), S_OK);
  }
  ASSERT_EQ(many->AttachObject(scene()), S_OK);
  for (int i : {0, 1, 377, 998}) {
    journal.clear();
    ASSERT_EQ(many->TrackOperation23(container().get(), 0.5 * i + 0.25), S_OK);
    EXPECT_EQ(journal.interpolations[0].keyframe, made[std::size_t(i)].get()) << i;
    EXPECT_EQ(journal.interpolations[0].next, made[std::size_t(i + 1)].get()) << i;
  }
}

// A track using the default camera drives the camera of the container's main viewer,
// whatever it holds attached.
TEST_F(Evaluation, TheDefaultCameraIsTheMainViewers) {
  ComPtr<IKxAnimationType> camera = CameraType();
  ComPtr<IKxAnimationTrack> cameras = NewTrack(camera.get());
  ASSERT_EQ(KeyframesOf(cameras.get())
                ->InsertKeyframe(RecordingKeyframe(camera.get(), 0, journal).get(), -1),
            S_OK);
  ASSERT_EQ(cameras->AttachObject(CameraOf(second.get()).get()), S_OK);
  ASSERT_EQ(cameras->TrackOperation23(container().get(), 0), S_OK);
  ASSERT_FALSE(journal.interpolations.empty());
  EXPECT_EQ(journal.interpolations[0].object, CameraOf(second.get()).get());

  journal.clear();
  ASSERT_EQ(cameras->SetUsesDefaultCamera(VARIANT_TRUE), S_OK);
  ASSERT_EQ(cameras->TrackOperation23(container().get(), 0), S_OK);
  ASSERT_EQ(journal.interpolations.size(), 8u);
  EXPECT_EQ(journal.interpolations[0].object, CameraOf(main.get()).get());
}

// Resetting returns a layer to its unanimated transform (identity).
TEST_F(Evaluation, ResetGivesTheObjectsTheirUnanimatedState) {
  ComPtr<IKxAnimationTrack> layers = NewTrack(LayerType().get());
  ComPtr<IKxKeyframe> moved = LayerKeyframe(0);
  ComPtr<IKeyframe> values = com_query<IKeyframe>(moved.get());
  ASSERT_EQ(values->SetPointValue(2, MakePoint(5, 6, 7).get()), S_OK);
  ASSERT_EQ(KeyframesOf(layers.get())->InsertKeyframe(moved.get(), -1), S_OK);
  ASSERT_EQ(layers->AttachObject(a.get()), S_OK);
  ASSERT_EQ(layers->TrackOperation23(container().get(), 0), S_OK);

  ComPtr<ISceneGraphNode> node, content;
  ComPtr<IHostSceneGraph> sceneGraph;
  ASSERT_EQ(scene()->GetSceneGraph(sceneGraph.put()), S_OK);
  ASSERT_EQ(com_query<ISceneGraphNodes>(sceneGraph.get())->GetLayerNode(a.get(), node.put()), S_OK);
  ASSERT_EQ(node->GetContent(content.put()), S_OK);
  ComPtr<ITransformNode> transform = com_query<ITransformNode>(content.get());
  ASSERT_TRUE(transform);
  WKSPointZ t{};
  transform->GetTranslation(&t.X, &t.Y, &t.Z);
  EXPECT_EQ(t, (WKSPointZ{5, 6, 7}));

  ASSERT_EQ(layers->TrackOperation22(container().get()), S_OK);
  transform->GetTranslation(&t.X, &t.Y, &t.Z);
  EXPECT_EQ(t, (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(NewTrack()->TrackOperation22(container().get()), E_UNEXPECTED);
}

}  // namespace
}  // namespace kx_test
