// Which track a path fills: a new one added to the scene, or (reuse TRUE) the last track of
// the type on the same object whose name matches ignoring case, emptied and enabled; every
// other track of the type on that object is disabled, tracks of other objects are left.
#include "utils_support.h"

namespace utils_test {
namespace {

// Build makes or refills one track and hands it back, so the tests can tell tracks apart by
// address.
class TrackReuse : public test_support::RegistryTest {
 protected:
  // CreateTrackFromPath returns only a status, so the track it filled is read back as item 0 of
  // the environment's track selection. The default path has two vertices, which give the two
  // keyframes a later test counts.
  ComPtr<IKxAnimationTrack> Build(const OLECHAR* name, bool reuse,
                                  const std::vector<WKSPointZ>& vertices = {{0, 0, 150},
                                                                            {300, 300, 160}}) {
    ComPtr<ITrackFromPathOptions> options =
        host.Options(MakePolyline(vertices).get(), CLSID_AnimationTypeCamera);
    options->SetTrackName(BString(name).get());
    options->SetReuseTrack(reuse ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_EQ(Utils()->CreateTrackFromPath(options.get()), S_OK);
    ComPtr<IObjectArray> selection;
    host.Environment()->GetTrackSelection(selection.put());
    ComPtr<IUnknown> selected;
    if (selection) selection->GetItem(0, selected.put());
    return com_query<IKxAnimationTrack>(selected.get());
  }

  Host host;
};

TEST_F(TrackReuse, ReusedTrackIsEmptiedRefilledAndEnabled) {
  ComPtr<IKxAnimationTrack> first = Build(u"Flight", false);
  ASSERT_TRUE(first);
  // Disabled by hand, so the enabled state checked at the end must come from the reuse.
  ASSERT_EQ(first->SetIsEnabled(VARIANT_FALSE), S_OK);
  // Four vertices against the first path's two: a count of 4 afterwards shows the old keyframes
  // were removed, as appending would give 6.
  ComPtr<IKxAnimationTrack> again =
      Build(u"FLIGHT", true, {{0, 0, 150}, {100, 0, 150}, {200, 50, 150}, {300, 0, 150}});
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(host.Tracks().size(), 1u);
  EXPECT_EQ(KeyframesOf(first.get()).size(), 4u);
  EXPECT_TRUE(Enabled(first.get()));
  EXPECT_EQ(NameOf(first.get()), "Flight");  // the name it had
}

TEST_F(TrackReuse, WithoutReuseANewTrackIsAddedAndTheOldOneDisabled) {
  ComPtr<IKxAnimationTrack> first = Build(u"Flight", false);
  // The name matches exactly, so it is the reuse flag alone that makes this a second track.
  ComPtr<IKxAnimationTrack> second = Build(u"Flight", false);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(host.Tracks().size(), 2u);
  EXPECT_FALSE(Enabled(first.get()));
  EXPECT_TRUE(Enabled(second.get()));
  EXPECT_EQ(KeyframesOf(first.get()).size(), 2u);  // left as it was
}

TEST_F(TrackReuse, OfTwoNamesakesTheLastIsReusedAndTheOtherDisabled) {
  ComPtr<IKxAnimationTrack> first = Build(u"Flight", false);
  ComPtr<IKxAnimationTrack> second = Build(u"Flight", false);
  // The second Build disabled this track. With both namesakes enabled again, the disabled state
  // expected below must come from the reusing call.
  ASSERT_EQ(first->SetIsEnabled(VARIANT_TRUE), S_OK);
  ComPtr<IKxAnimationTrack> reused = Build(u"flight", true);
  EXPECT_EQ(reused.get(), second.get());
  EXPECT_EQ(host.Tracks().size(), 2u);
  EXPECT_FALSE(Enabled(first.get()));
  EXPECT_TRUE(Enabled(second.get()));
}

TEST_F(TrackReuse, ANameThatDiffersMakesANewTrack) {
  ComPtr<IKxAnimationTrack> first = Build(u"Flight", false);
  // Reuse is asked for, but no track is called Glide, so one is added and the older track is still
  // disabled.
  ComPtr<IKxAnimationTrack> other = Build(u"Glide", true);
  EXPECT_NE(first.get(), other.get());
  EXPECT_EQ(host.Tracks().size(), 2u);
  EXPECT_FALSE(Enabled(first.get()));
}

TEST_F(TrackReuse, TracksOfOtherObjectsAreLeftAlone) {
  ComPtr<IHostViewer> side = host.build.Viewer(u"Side");
  ComPtr<ICamera> sideCamera;
  ASSERT_EQ(side->GetCamera(sideCamera.put()), S_OK);
  // Made by hand with the name and type that Build will ask for, so the object it is attached to
  // is what keeps it from being reused.
  ComPtr<IKxAnimationTrack> sideTrack = ObCreate<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  ASSERT_TRUE(sideTrack);
  ASSERT_EQ(sideTrack->SetName(BString(u"Flight").get()), S_OK);
  ASSERT_EQ(sideTrack->SetAnimationType(ObCreate<IKxAnimationType>(CLSID_AnimationTypeCamera).get()),
            S_OK);
  ASSERT_EQ(sideTrack->AttachObject(sideCamera.get()), S_OK);
  ASSERT_EQ(com_query<IHostAnimationTracks>(host.scene())->AddTrack(sideTrack.get()), S_OK);
  ComPtr<IKxAnimationTrack> built = Build(u"Flight", true);
  EXPECT_NE(built.get(), sideTrack.get());
  // Nothing in this test enables the track, so the check relies on a new track starting enabled.
  EXPECT_TRUE(Enabled(sideTrack.get()));
  EXPECT_EQ(host.Tracks().size(), 2u);
}

TEST_F(TrackReuse, AnEmptyNameGivesTheDefaultName) {
  ComPtr<IKxAnimationTrack> track = Build(u"", false);
  ASSERT_TRUE(track);
  EXPECT_EQ(NameOf(track.get()), "Track from path");
  // Reused by that name too.
  EXPECT_EQ(Build(u"", true).get(), track.get());
}

}  // namespace
}  // namespace utils_test
