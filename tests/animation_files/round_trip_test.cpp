// A host's whole animation saved to a file and loaded into a fresh host, in both layouts:
// exactly the layout's streams, holding what the extension writes, and the same poses played
// by the fresh host; which streams make a file legacy or current; what each layout carries of
// the play settings.
#include "animation_files_support.h"

#include <optional>

namespace animation_files_test {
namespace {

// The animated host plays two reversed passes of four seconds through track times 0..30.
class RoundTrip : public AnimatedHostTest {
 protected:
  void SetUp() override {
    AnimatedHostTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(host->Environment()->SetCountSetting(2), S_OK);
    ASSERT_EQ(host->Environment()->SetSecondFlagSetting(VARIANT_TRUE), S_OK);
    fresh.emplace();
    SetSettings(fresh->Environment().get(), kOwnSettings);
  }
  void TearDown() override {
    fresh.reset();
    AnimatedHostTest::TearDown();
  }

  std::optional<Host> fresh;
};

TEST_F(RoundTrip, CurrentLayoutCarriesTheWholeAnimation) {
  const fs::path file = File("current.stx");
  ASSERT_EQ(Save(host->scene(), file, kCurrentVersion), S_OK);
  EXPECT_EQ(StreamsOf(file), ExpectedStreams(*host, kCurrentVersion));

  ASSERT_EQ(Load(fresh->scene(), file), S_OK);
  EXPECT_EQ(fresh->TrackCount(), 3);
  ComPtr<IKxAnimationEnvironment> environment = fresh->Environment();
  EXPECT_EQ(SettingsOf(environment.get()), SettingsOf(host->Environment().get()));
  EXPECT_EQ(SelectedCount(environment.get()), 3);
  ExpectSamePoses(*host, *fresh);

  // Saved again from the fresh host, the same streams.
  ASSERT_EQ(Save(fresh->scene(), File("again.stx"), kCurrentVersion), S_OK);
  EXPECT_EQ(StreamsOf(File("again.stx")), StreamsOf(file));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"again.stx", "current.stx"}));
}

TEST_F(RoundTrip, LegacyLayoutCarriesTheTracksAndFivePlaySettings) {
  const fs::path file = File("legacy.stx");
  ASSERT_EQ(Save(host->scene(), file, kLegacyVersion), S_OK);
  // The thread's environment took the five settings, and its record is the stream's.
  ComPtr<IKxAnimationEnvironment> thread =
      ObCreate<IKxAnimationEnvironment>(CLSID_VwAnimationEnvironment);
  ASSERT_TRUE(thread);
  EXPECT_EQ(SettingsOf(thread.get()), SettingsOf(host->Environment().get()));
  EXPECT_EQ(StreamsOf(file), ExpectedStreams(*host, kLegacyVersion));

  // The fresh host's own selection goes: it plays no tracks until it chooses some.
  GiveOwnAnimation(*fresh);
  ComPtr<IKxAnimationEnvironment> environment = fresh->Environment();

  ASSERT_EQ(Load(fresh->scene(), file), S_OK);
  EXPECT_EQ(fresh->TrackCount(), 3);
  EXPECT_EQ(SettingsOf(environment.get()), SettingsOf(host->Environment().get()));
  EXPECT_EQ(SelectedCount(environment.get()), 0);
  LONG option = -1;
  EXPECT_EQ(environment->GetSelectionOption(&option), S_OK);
  EXPECT_EQ(option, kxanimation::kSelectionTracks);

  ASSERT_EQ(environment->SetSelectionOption(kxanimation::kSelectionAllTracks), S_OK);
  ExpectSamePoses(*host, *fresh);
}

// Version 1 is the legacy layout; every other number, the current one. The object stream
// each stream is written through carries the version asked for.
TEST_F(RoundTrip, TheVersionChoosesTheLayoutAndReachesTheStreams) {
  for (LONG version : {0, 1, 2, 3, 4, 5, -1, INT32_MAX}) {
    SCOPED_TRACE(version);
    auto journal = std::make_shared<ExtensionJournal>();
    const fs::path file = File("v" + std::to_string(version) + ".stx");
    ASSERT_EQ(Save(FaultyScene(host->scene(), Fault::kNone, journal).get(), file, version), S_OK);
    std::vector<std::string> names;  // in name order
    for (const auto& [name, bytes] : StreamsOf(file)) names.push_back(name);
    EXPECT_EQ(names, version == kLegacyVersion
                         ? (std::vector<std::string>{"AnimationEnvironment", "Sequences"})
                         : std::vector<std::string>{"Animation"});
    EXPECT_EQ(journal->versions, std::vector<LONG>{version});
    EXPECT_EQ(journal->objectStreams, std::vector<bool>{true});
  }
}

TEST_F(RoundTrip, ASaveReplacesTheFileWhole) {
  const fs::path file = File("replaced.stx");
  ASSERT_EQ(Save(host->scene(), file, kLegacyVersion), S_OK);
  ASSERT_EQ(Save(host->scene(), file, kCurrentVersion), S_OK);
  EXPECT_EQ(StreamsOf(file), ExpectedStreams(*host, kCurrentVersion));
  ASSERT_EQ(Save(host->scene(), file, kLegacyVersion), S_OK);
  EXPECT_EQ(StreamsOf(file), ExpectedStreams(*host, kLegacyVersion));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"replaced.stx"});
}

// The older name of the current stream is read when neither "Sequences" nor "Animation" is
// there; names are looked up ignoring case.
TEST_F(RoundTrip, OtherNamesOfTheCurrentStream) {
  ASSERT_EQ(Save(host->scene(), File("current.stx"), kCurrentVersion), S_OK);
  const ByteVector animation = StreamsOf(File("current.stx"))["Animation"];
  for (const char* name : {"ZEPHRA Animation", "zephra animation", "ANIMATION"}) {
    SCOPED_TRACE(name);
    Host other;
    const fs::path file = File("renamed.stx");
    WriteCompoundFile(file, {{name, animation}, {"Other", ByteVector(10, 1)}});
    ASSERT_EQ(Load(other.scene(), file), S_OK);
    EXPECT_EQ(other.TrackCount(), 3);
    ExpectSamePoses(*host, other);
  }
  // "Animation" is taken before the older name (which holds no animation here).
  WriteCompoundFile(File("both.stx"), {{"Animation", animation}, {"ZEPHRA Animation", {1, 2}}});
  EXPECT_EQ(Load(fresh->scene(), File("both.stx")), S_OK);
  EXPECT_EQ(fresh->TrackCount(), 3);
}

// "Sequences" makes a file legacy whatever else it holds; the current streams are ignored.
TEST_F(RoundTrip, SequencesMakeAFileLegacy) {
  ASSERT_EQ(Save(host->scene(), File("legacy.stx"), kLegacyVersion), S_OK);
  StreamContents streams = StreamsOf(File("legacy.stx"));
  streams["Animation"] = ByteVector(100, 0xEE);
  streams["ZEPHRA Animation"] = ByteVector(3, 0xEE);
  WriteCompoundFile(File("mixed.stx"), streams);
  ASSERT_EQ(Load(fresh->scene(), File("mixed.stx")), S_OK);
  EXPECT_EQ(fresh->TrackCount(), 3);
  EXPECT_EQ(SettingsOf(fresh->Environment().get()), SettingsOf(host->Environment().get()));
}

// Without "AnimationEnvironment" the tracks come alone: the host keeps its settings.
TEST_F(RoundTrip, SequencesAloneLeaveThePlaySettings) {
  ASSERT_EQ(Save(host->scene(), File("legacy.stx"), kLegacyVersion), S_OK);
  WriteCompoundFile(File("tracks-only.stx"),
                    {{"Sequences", StreamsOf(File("legacy.stx"))["Sequences"]}});
  const PlaySettings own = SettingsOf(fresh->Environment().get());
  ASSERT_EQ(Load(fresh->scene(), File("tracks-only.stx")), S_OK);
  EXPECT_EQ(fresh->TrackCount(), 3);
  EXPECT_EQ(SettingsOf(fresh->Environment().get()), own);
}

}  // namespace
}  // namespace animation_files_test
