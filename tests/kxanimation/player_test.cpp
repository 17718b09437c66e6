// The player: elapsed time to track time with the environment's settings, frames against
// time, and which tracks play.
#include "kxanimation_support.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace kx_test {
namespace {

// Checks how a player turns elapsed seconds into track time and which tracks it drives. The
// parameterized cases pass their settings through an environment, then compare the returned time,
// status and play length. The Playing fixture runs tracks in a host scene instead, with keyframes
// that write to a shared journal, so a test reads there which objects were driven and in what
// order. Track time needs an environment on the player, and playing needs a container as well.
struct PlayCase {
  const char* what;
  double duration, first, last;
  bool loop, reverse;
  LONG passes;
  double seconds;
  double trackTime;
  HRESULT expected;
};

// The label, in test names and failure messages.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.what; }

// In "looping reversed", 7 s at 2 s a pass is 3.5 passes; the fraction 0.5 reversed is still 0.5,
// and the interval 0 to 10 makes that 5. The exact end of the last pass gives the end value with
// S_FALSE and does not wrap to the start, while 12.5 s of three 10 s passes is a quarter into the
// second.
const PlayCase kPlayCases[] = {
    {"start", 10, 0, 1, false, false, 1, 0, 0, S_OK},
    {"a quarter", 10, 0, 1, false, false, 1, 2.5, 0.25, S_OK},
    {"before the start", 10, 0, 1, false, false, 1, -4, 0, S_OK},
    {"the end of the only pass", 10, 0, 1, false, false, 1, 10, 1, S_FALSE},
    {"after the end", 10, 0, 1, false, false, 1, 25, 1, S_FALSE},
    {"an interval of its own", 4, 10, 30, false, false, 1, 1, 15, S_OK},
    {"reversed", 10, 0, 1, false, true, 1, 2.5, 0.75, S_OK},
    {"reversed, ended", 10, 0, 1, false, true, 1, 12, 0, S_FALSE},
    {"the second of three passes", 10, 0, 1, false, false, 3, 12.5, 0.25, S_OK},
    {"three passes ended", 10, 0, 1, false, false, 3, 30, 1, S_FALSE},
    {"looping past many passes", 10, 0, 1, true, false, 1, 1002.5, 0.25, S_OK},
    {"looping reversed", 2, 0, 10, true, true, 1, 7, 5, S_OK},
};

class Player : public ::testing::TestWithParam<PlayCase> {};

TEST_P(Player, MapsElapsedTimeToTrackTime) {
  const PlayCase& c = GetParam();
  ComPtr<IKxAnimationEnvironment> e = NewEnvironment();
  ASSERT_EQ(e->SetDoubleSetting(c.duration), S_OK);
  ASSERT_EQ(e->SetIntervalSetting(c.first, c.last), S_OK);
  ASSERT_EQ(e->SetFlagSetting(c.loop ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
  ASSERT_EQ(e->SetSecondFlagSetting(c.reverse ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
  ASSERT_EQ(e->SetCountSetting(c.passes), S_OK);
  ComPtr<IKxAnimationPlayer> player = NewPlayer();
  ASSERT_EQ(player->SetEnvironment(e.get()), S_OK);
  // No case expects a negative time, so an output left unwritten shows up.
  double trackTime = -1;
  EXPECT_EQ(player->GetTrackTime(c.seconds, &trackTime), c.expected);
  EXPECT_NEAR(trackTime, c.trackTime, 1e-12);
  double length = 0;
  ASSERT_EQ(player->GetPlayLength(&length), S_OK);
  // Looping makes the length infinite whatever the pass count; otherwise three passes of 10 s give
  // 30.
  EXPECT_EQ(length, c.loop ? std::numeric_limits<double>::infinity() : c.duration * c.passes);
}

INSTANTIATE_TEST_SUITE_P(Settings, Player, ::testing::ValuesIn(kPlayCases), [](const auto& info) {
  std::string name = info.param.what;
  // GoogleTest takes only letters, digits and underscores in these names, so the labels must still
  // differ once the other characters are replaced.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

class Playing : public HostScene {
 protected:
  void SetUp() override {
    HostScene::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it has to be noticed
    // here.
    if (HasFatalFailure()) return;
    environment = NewEnvironment();
    player = NewPlayer();
    ASSERT_EQ(player->SetEnvironment(environment.get()), S_OK);
    ASSERT_EQ(player->SetContainer(scene()), S_OK);
    sceneType = SceneType();
    layerType = LayerType();
    // A scene track and two layer tracks in the scene.
    for (IKxAnimationType* type : {sceneType.get(), layerType.get(), layerType.get()}) {
      tracks.push_back(NewTrack(type));
      ASSERT_EQ(KeyframesOf(tracks.back().get())
                    ->InsertKeyframe(RecordingKeyframe(type, 0, journal).get(), -1),
                S_OK);
      ASSERT_EQ(com_query<IHostAnimationTracks>(scene())->AddTrack(tracks.back().get()), S_OK);
    }
    ASSERT_EQ(tracks[0]->AttachObject(scene()), S_OK);
    ASSERT_EQ(tracks[1]->AttachObject(a.get()), S_OK);
    ASSERT_EQ(tracks[2]->AttachObject(b.get()), S_OK);
  }
  // A keyframe is called once per active property, so a run of calls for one object is folded into
  // one entry. Track order survives: B's calls followed by the scene's give {B, scene}.
  std::vector<IUnknown*> PlayedObjects() {
    journal.clear();
    EXPECT_EQ(player->EvaluateAt(0), S_OK);
    std::vector<IUnknown*> objects;
    for (const InterpolateCall& call : journal.interpolations)
      if (objects.empty() || objects.back() != call.object) objects.push_back(call.object);
    return objects;
  }
  void Select(std::initializer_list<int> which) {
    ComPtr<IObjectArray> list = Make<IObjectArray>(CLSID_ObjectArray);
    for (int i : which) list->Add(tracks[std::size_t(i)].get());
    ASSERT_EQ(environment->SetTrackSelection(list.get()), S_OK);
  }

  Journal journal;
  ComPtr<IKxAnimationEnvironment> environment;
  ComPtr<IKxAnimationPlayer> player;
  ComPtr<IKxAnimationType> sceneType, layerType;
  std::vector<ComPtr<IKxAnimationTrack>> tracks;
};

TEST_F(Playing, TheSelectionOptionChoosesTheTracksAndOnlyEnabledOnesPlay) {
  // Plain IUnknown pointers serve as identities here; the fixture keeps the objects alive after
  // the temporaries are gone.
  IUnknown* theScene = container().get();
  IUnknown* layerA = com_query<IUnknown>(a.get()).get();
  IUnknown* layerB = com_query<IUnknown>(b.get()).get();
  EXPECT_TRUE(PlayedObjects().empty());  // nothing selected
  // The selection's order is the order of play, so B comes before the scene although its track was
  // added last.
  Select({2, 0});
  EXPECT_EQ(PlayedObjects(), (std::vector<IUnknown*>{layerB, theScene}));
  // This track stays disabled to the end of the test, which is why B is missing from the results
  // by type and for all tracks.
  ASSERT_EQ(tracks[2]->SetIsEnabled(VARIANT_FALSE), S_OK);
  EXPECT_EQ(PlayedObjects(), std::vector<IUnknown*>{theScene});

  ASSERT_EQ(environment->SetSelectionOption(kxanimation::kSelectionTracksOfType), S_OK);
  ASSERT_EQ(environment->SetAnimationType(layerType.get()), S_OK);
  EXPECT_EQ(PlayedObjects(), std::vector<IUnknown*>{layerA});
  ASSERT_EQ(environment->SetSelectionOption(kxanimation::kSelectionAllTracks), S_OK);
  EXPECT_EQ(PlayedObjects(), (std::vector<IUnknown*>{theScene, layerA}));
}

TEST_F(Playing, FramesGiveTheTrackTimesOfTheirInstants) {
  ASSERT_EQ(environment->SetDoubleSetting(3), S_OK);
  ASSERT_EQ(environment->SetIntervalSetting(0, 30), S_OK);
  Select({0});
  for (LONG frame : {0, 1, 7, 29, 89}) {
    // The two start values differ, so outputs that were both left unwritten cannot compare equal.
    double byFrame = -1, byTime = -2;
    ASSERT_EQ(player->PlayFrame(frame, 30, &byFrame), S_OK) << frame;
    ASSERT_EQ(player->PlayAt(frame / 30.0, &byTime), S_OK) << frame;
    EXPECT_EQ(byFrame, byTime) << frame;
    // The 3 s play holds 90 frames at 30 a second, mapped onto 0 to 30: frame 7 lands at 7 * 30 /
    // 90, about 2.33.
    EXPECT_NEAR(byFrame, frame * 30.0 / 90.0, 1e-12);
  }
  double end = 0;
  EXPECT_EQ(player->PlayFrame(90, 30, &end), S_FALSE);  // the end pose, play has ended
  EXPECT_EQ(end, 30);
  // A negative frame is an error, whereas GetTrackTime holds negative seconds at the start.
  EXPECT_EQ(player->PlayFrame(-1, 30, &end), E_INVALIDARG);
  EXPECT_EQ(player->PlayFrame(1, 0, &end), E_INVALIDARG);
  EXPECT_EQ(player->PlayAt(std::nan(""), &end), E_INVALIDARG);
}

TEST(Player, NeedsAnEnvironmentAndAContainer) {
  ComPtr<IKxAnimationPlayer> player = NewPlayer();
  double t = 0;
  EXPECT_EQ(player->GetTrackTime(1, &t), E_UNEXPECTED);
  EXPECT_EQ(player->PlayAt(1, &t), E_UNEXPECTED);
  ASSERT_EQ(player->SetEnvironment(NewEnvironment().get()), S_OK);
  EXPECT_EQ(player->PlayAt(1, &t), E_UNEXPECTED);
  // A new environment's own settings are enough for a mapping, and one second does not yet end its
  // play.
  EXPECT_EQ(player->GetTrackTime(1, &t), S_OK);
}

}  // namespace
}  // namespace kx_test
