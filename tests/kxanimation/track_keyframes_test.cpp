// The generic track's keyframe storage: time-stamp order, the keyframes it refuses, the
// fill of a track whose time stamps come after insertion, removal and replacement, and the
// active properties and attached objects.
#include "kxanimation_support.h"

#include <cmath>

namespace kx_test {
namespace {

// Exercises a track's keyframe list through insertion, lookup, replacement, removal and refresh,
// and then the property choice, attached objects and fills that go with it. The fixture makes a
// scene-type track without keyframes and keeps two interfaces to it: edits go through one, and the
// helpers read the result back from the track. The type has to be set first, because it decides
// which keyframes, property indices and objects are accepted. Most refusals are followed by a look
// at the list to show that it did not change.
class TrackKeyframes : public HostScene {
 protected:
  void SetUp() override {
    HostScene::SetUp();
    if (HasFatalFailure()) return;
    track = NewTrack(SceneType().get());
    keyframes = KeyframesOf(track.get());
    ASSERT_TRUE(track && keyframes);
  }
  // The default index -1 lets the track choose the place by time stamp; other values name the
  // place.
  void Add(const ComPtr<IKxKeyframe>& keyframe, LONG index = -1) {
    ASSERT_EQ(keyframes->InsertKeyframe(keyframe.get(), index), S_OK);
  }
  ComPtr<IKxAnimationTrack> track;
  ComPtr<IKxAnimationTrackKeyframes> keyframes;
};

TEST_F(TrackKeyframes, AddingPlacesEachKeyframeByItsTimeStamp) {
  // Two separate objects share a time stamp, so only comparing pointers can tell which one came
  // first.
  ComPtr<IKxKeyframe> first3 = SceneKeyframe(3), second3 = SceneKeyframe(3);
  for (const ComPtr<IKxKeyframe>& k : {SceneKeyframe(5), SceneKeyframe(1), first3, second3}) Add(k);
  EXPECT_EQ(TimesIn(track.get()), (std::vector<double>{1, 3, 3, 5}));
  // Equal time stamps keep the order they came in.
  const auto held = KeyframesIn(track.get());
  EXPECT_EQ(held[1], first3);
  EXPECT_EQ(held[2], second3);
}

TEST_F(TrackKeyframes, AnExplicitIndexMustAgreeWithTheOrder) {
  Add(SceneKeyframe(1));
  Add(SceneKeyframe(5));
  // With 1 and 5 held, 10 at index 0 would stand before 1, and 0 at index 2 would stand after 5.
  EXPECT_EQ(keyframes->InsertKeyframe(SceneKeyframe(10).get(), 0), E_INVALIDARG);
  EXPECT_EQ(keyframes->InsertKeyframe(SceneKeyframe(0).get(), 2), E_INVALIDARG);
  EXPECT_EQ(keyframes->InsertKeyframe(SceneKeyframe(3).get(), 1), S_OK);
  // Three keyframes are held by now, so index 3 equals the count and appends.
  EXPECT_EQ(keyframes->InsertKeyframe(SceneKeyframe(7).get(), 3), S_OK);
  EXPECT_EQ(TimesIn(track.get()), (std::vector<double>{1, 3, 5, 7}));
}

TEST_F(TrackKeyframes, RefusedKeyframesLeaveTheTrackAsItWas) {
  ComPtr<IKxKeyframe> held = SceneKeyframe(1);
  Add(held);
  struct Case {
    const char* what;
    ComPtr<IKxKeyframe> keyframe;
    LONG index;
    HRESULT expected;
  };
  // One keyframe is held, so index 1 would still append and 2 is the first index past the end. A
  // NaN compares with no other time stamp and therefore has no place in the order.
  const Case cases[] = {
      {"null", nullptr, -1, E_INVALIDARG},
      {"a layer keyframe in a scene track", LayerKeyframe(2), -1, E_INVALIDARG},
      {"a camera keyframe in a scene track", CameraKeyframe(2), -1, E_INVALIDARG},
      {"a keyframe the track holds", held, -1, E_INVALIDARG},
      {"index below -1", SceneKeyframe(2), -2, E_INVALIDARG},
      {"index past the end", SceneKeyframe(2), 2, E_INVALIDARG},
      {"a NaN time stamp", SceneKeyframe(std::nan("")), -1, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyframes->InsertKeyframe(c.keyframe.get(), c.index), c.expected) << c.what;
    EXPECT_EQ(TimesIn(track.get()), std::vector<double>{1}) << c.what;
  }
  // A track without a type takes no keyframe.
  ComPtr<IKxAnimationTrack> untyped = NewTrack();
  // The argument is a good keyframe and the track's state is at fault, hence E_UNEXPECTED and not
  // E_INVALIDARG.
  EXPECT_EQ(KeyframesOf(untyped.get())->InsertKeyframe(SceneKeyframe(0).get(), -1), E_UNEXPECTED);
}

// As a track built from a path is filled: the option off, keyframes appended, their time
// stamps set afterwards, then RefreshKeyframes.
TEST_F(TrackKeyframes, AnUnorderedFillIsOrderedByRefresh) {
  // While the option is off, the track accepts time stamps that are out of order.
  ASSERT_EQ(keyframes->SetKeyframesOption(VARIANT_FALSE), S_OK);
  std::vector<ComPtr<IKxKeyframe>> made;
  for (double time : {2.0, 0.0, 1.0}) {
    made.push_back(SceneKeyframe(0));
    Add(made.back());
    // The track holds this same object, so its time changes in place and nothing is sorted until
    // the refresh.
    made.back()->SetTimeStamp(time);
  }
  EXPECT_EQ(TimesIn(track.get()), (std::vector<double>{2, 0, 1}));
  ASSERT_EQ(keyframes->RefreshKeyframes(), S_OK);
  EXPECT_EQ(TimesIn(track.get()), (std::vector<double>{0, 1, 2}));

  // A NaN time stamp: refused, the order stays.
  made[0]->SetTimeStamp(std::nan(""));
  EXPECT_EQ(keyframes->RefreshKeyframes(), E_INVALIDARG);
  // Its former stamp 2 had put this keyframe last. It is compared by pointer because a NaN does
  // not equal itself.
  EXPECT_EQ(KeyframesIn(track.get())[2], made[0]);
}

TEST_F(TrackKeyframes, FindRemoveAndReplace) {
  std::vector<ComPtr<IKxKeyframe>> made;
  for (double time : {0.0, 1.0, 2.0, 3.0, 4.0}) {
    made.push_back(SceneKeyframe(time));
    Add(made.back());
  }
  ComPtr<IKxKeyframe> found;
  EXPECT_EQ(keyframes->FindKeyframe(3, found.put()), S_OK);
  EXPECT_EQ(found, made[3]);
  // Only an exact time stamp is found; a miss also clears the output, which still held the
  // keyframe from the call before.
  EXPECT_EQ(keyframes->FindKeyframe(2.5, found.put()), S_FALSE);
  EXPECT_FALSE(found);

  // Replacing: the new keyframe must fit the order at its place.
  ComPtr<IKxKeyframe> replacement = SceneKeyframe(1.5);
  // Index 1 lies between the stamps 0 and 2, so 2.5 is refused and 1.5 fits. With five keyframes
  // held, index 5 is past the end, as a replacement cannot append.
  EXPECT_EQ(keyframes->KeyframesOperation07(1, SceneKeyframe(2.5).get()), E_INVALIDARG);
  EXPECT_EQ(keyframes->KeyframesOperation07(1, LayerKeyframe(1).get()), E_INVALIDARG);
  EXPECT_EQ(keyframes->KeyframesOperation07(5, replacement.get()), E_INVALIDARG);
  EXPECT_EQ(keyframes->KeyframesOperation07(1, replacement.get()), S_OK);
  EXPECT_EQ(TimesIn(track.get()), (std::vector<double>{0, 1.5, 2, 3, 4}));

  // Ranges that do not lie inside the keyframes.
  for (auto [first, last] : {std::pair{-1, 0}, {2, 1}, {0, 5}})
    EXPECT_EQ(keyframes->KeyframesOperation12(first, last), E_INVALIDARG) << first << ".." << last;
  // Both ends of the range are included: 1.5 and 2 go from {0, 1.5, 2, 3, 4}.
  EXPECT_EQ(keyframes->KeyframesOperation12(1, 2), S_OK);
  EXPECT_EQ(TimesIn(track.get()), (std::vector<double>{0, 3, 4}));
  EXPECT_EQ(keyframes->KeyframesOperation09(0), S_OK);
  // Two keyframes remain after the removal at index 0, so index 2 is out of range.
  EXPECT_EQ(keyframes->KeyframesOperation09(2), E_INVALIDARG);
  EXPECT_EQ(keyframes->KeyframesOperation19(made[4].get()), S_OK);
  // Removing a keyframe that is no longer held is not an error, only S_FALSE.
  EXPECT_EQ(keyframes->KeyframesOperation19(made[4].get()), S_FALSE);
  EXPECT_EQ(TimesIn(track.get()), std::vector<double>{3});
  // A removed keyframe may come back.
  Add(made[4]);
  EXPECT_EQ(keyframes->RemoveAllKeyframes(), S_OK);
  EXPECT_EQ(KeyframeCount(track.get()), 0);
}

TEST_F(TrackKeyframes, ActivePropertiesFollowTheType) {
  EXPECT_EQ(ActiveIn(track.get()), (std::vector<LONG>{0, 1, 2, 3, 4}));
  // The list may be unordered and repeat an index; it is kept sorted, each index once.
  ASSERT_EQ(keyframes->SetActiveProperties(MakeLongList({3, 1, 3}).get()), S_OK);
  EXPECT_EQ(ActiveIn(track.get()), (std::vector<LONG>{1, 3}));
  // One bad index refuses the whole list, so the valid 0 is not taken over either.
  EXPECT_EQ(keyframes->SetActiveProperties(MakeLongList({0, 5}).get()), E_INVALIDARG);
  EXPECT_EQ(keyframes->SetActiveProperties(nullptr), E_INVALIDARG);
  EXPECT_EQ(ActiveIn(track.get()), (std::vector<LONG>{1, 3}));
  EXPECT_EQ(keyframes->SetPropertyActive(4, VARIANT_TRUE), S_OK);
  EXPECT_EQ(keyframes->SetPropertyActive(5, VARIANT_TRUE), E_INVALIDARG);
  VARIANT_BOOL active = 7;
  EXPECT_EQ(keyframes->GetPropertyActive(-1, &active), E_INVALIDARG);
  EXPECT_EQ(keyframes->GetPropertyActive(4, &active), S_OK);
  EXPECT_EQ(active, VARIANT_TRUE);

  // Another type: all of its properties. Not while keyframes of the old one are held.
  ASSERT_EQ(track->SetAnimationType(LayerType().get()), S_OK);
  EXPECT_EQ(ActiveIn(track.get()), (std::vector<LONG>{0, 1, 2, 3, 4, 5}));
  Add(LayerKeyframe(0));
  EXPECT_EQ(track->SetAnimationType(SceneType().get()), E_UNEXPECTED);
  // Setting the type the track already has is accepted even while it holds keyframes.
  EXPECT_EQ(track->SetAnimationType(LayerType().get()), S_OK);
  EXPECT_EQ(KeyframesOf(NewTrack().get())->SetActiveProperties(MakeLongList({0}).get()),
            E_UNEXPECTED);
}

TEST_F(TrackKeyframes, AttachedObjectsAreKeptOnceAndMustFitTheType) {
  ComPtr<IKxAnimationTrack> layers = NewTrack(LayerType().get());
  EXPECT_EQ(layers->AttachObject(a.get()), S_OK);
  // The same layer through another interface is the same object.
  EXPECT_EQ(layers->AttachObject(com_query<IUnknown>(a.get()).get()), S_FALSE);
  EXPECT_EQ(layers->AttachObject(CameraOf(main.get()).get()), E_INVALIDARG);
  EXPECT_EQ(layers->AttachObject(nullptr), E_INVALIDARG);
  EXPECT_EQ(Attached(layers.get(), com_query<IUnknown>(a.get()).get()), VARIANT_TRUE);
  EXPECT_EQ(Attached(layers.get(), b.get()), VARIANT_FALSE);
  EXPECT_EQ(layers->TrackOperation05(), S_OK);
  EXPECT_EQ(Attached(layers.get(), a.get()), VARIANT_FALSE);
}

// PrepareKeyframes captures the camera's view; FinishKeyframes with 1 puts it back, with
// 0 leaves the camera where the fill moved it.
TEST_F(TrackKeyframes, AFillCanGiveTheObjectsBackTheirState) {
  ComPtr<ICamera> camera = com_query<ICamera>(CameraOf(main.get()).get());
  ASSERT_EQ(camera->ZoomToExtent(test_support::MakeEnvelope(0, 0, 0, 100, 100, 10).get()), S_OK);
  double before = 0;
  camera->GetAzimuth(&before);
  ComPtr<IKxAnimationTrack> cameras = NewTrack(CameraType().get());
  ASSERT_EQ(cameras->AttachObject(camera.get()), S_OK);
  ComPtr<IKxAnimationTrackKeyframes> fill = KeyframesOf(cameras.get());

  // The order matters: finishing with 1 restores the first azimuth, so the second round starts
  // from it again. With 0 first, the next capture would already hold the moved camera and the
  // restored value would be 40 too high.
  for (LONG finish : {1, 0}) {
    ASSERT_EQ(fill->PrepareKeyframes(container().get(), 0), S_OK);
    ASSERT_EQ(camera->SetAzimuth(before + 40), S_OK);
    ASSERT_EQ(fill->FinishKeyframes(container().get(), finish), S_OK);
    double after = 0;
    camera->GetAzimuth(&after);
    EXPECT_NEAR(after, finish == 1 ? before : before + 40, 1e-9) << finish;
  }
  EXPECT_EQ(fill->FinishKeyframes(container().get(), 0), S_FALSE);  // no fill open
  EXPECT_EQ(fill->PrepareKeyframes(container().get(), 2), E_INVALIDARG);
}

}  // namespace
}  // namespace kx_test
