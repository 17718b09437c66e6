// The scene's animation in documents: saved with its tracks and environment, it loads into
// a fresh host and plays the same poses there; the legacy sequences carry the tracks
// alone; corrupt or hostile animation streams are refused and the host keeps its own.
#include "animated_host.h"

#include <cstring>
#include <functional>
#include <optional>
#include <ostream>

namespace tracks_test {
namespace {

// Plays both hosts to the same elapsed times and compares camera, layer and scene after each. A
// failed assertion here leaves only this helper; the calling test goes on.
void ExpectSamePoses(const Host& first, const Host& second) {
  ComPtr<IKxAnimationPlayer> firstPlayer = first.Player(), secondPlayer = second.Player();
  ASSERT_TRUE(firstPlayer && secondPlayer);
  for (double seconds : {0.0, 0.7, 1.9, 2.0, 3.3, 5.0, 9.0}) {
    SCOPED_TRACE(seconds);
    // SUCCEEDED rather than S_OK, because play past the end still shows poses but may answer
    // S_FALSE.
    ASSERT_TRUE(SUCCEEDED(firstPlayer->PlayAt(seconds, nullptr)));
    ASSERT_TRUE(SUCCEEDED(secondPlayer->PlayAt(seconds, nullptr)));
    // The camera gets a wider tolerance than the layer and scene: its angles are derived and carry
    // rounding from the frame played before.
    ExpectNear(CameraPoseOf(first.camera.get()), CameraPoseOf(second.camera.get()), 1e-9);
    ExpectNear(LayerPoseOf(first.scene(), first.a.get()),
               LayerPoseOf(second.scene(), second.a.get()), 1e-12);
    ExpectNear(ScenePoseOf(first.scene()), ScenePoseOf(second.scene()), 1e-12);
  }
}

// Each test starts with the animated host, its document as plain bytes, and a second host that was
// never animated. Tests load the bytes, changed or not, into the second host.
class Documents : public test_support::RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // The hosts are optionals so that they are built only after the base class has set up the
    // registry, and can be destroyed before it is torn down.
    saved.emplace();
    saved->Animate();
    // A fatal assertion inside Animate returns from Animate alone, so without this check set-up
    // would go on to save a half-animated host.
    if (HasFatalFailure()) return;
    // Two reversed passes.
    ASSERT_EQ(saved->Environment()->SetCountSetting(2), S_OK);
    ASSERT_EQ(saved->Environment()->SetSecondFlagSetting(VARIANT_TRUE), S_OK);
    ComPtr<IStream> document = Saved(saved->Extension().get());
    ASSERT_TRUE(document);
    bytes = StreamBytes(document.get());
    fresh.emplace();
  }
  void TearDown() override {
    // Both hosts go before the base class's tear-down, the reverse of the order in SetUp.
    saved.reset();
    fresh.reset();
    RegistryTest::TearDown();
  }
  HRESULT Load(Host& host, const ByteVector& data) {
    // A new stream for each call starts reading at the first byte. The temporaries live until the
    // end of the full expression, so both the stream and the queried interface outlast Load.
    return com_query<IPersistStream>(host.Extension().get())->Load(MemoryStream(data).get());
  }

  std::optional<AnimatedHost> saved;
  std::optional<Host> fresh;
  ByteVector bytes;
};

TEST_F(Documents, ALoadedDocumentPlaysTheSamePoses) {
  ASSERT_EQ(Load(*fresh, bytes), S_OK);
  EXPECT_EQ(fresh->TrackCount(), 3);
  ComPtr<IKxAnimationEnvironment> environment = fresh->Environment();
  // The starting values differ from the expected 2 and VARIANT_TRUE, so getters that wrote nothing
  // would fail the checks.
  LONG passes = 0;
  VARIANT_BOOL reverse = VARIANT_FALSE;
  environment->GetCountSetting(&passes);
  environment->GetSecondFlagSetting(&reverse);
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(reverse, VARIANT_TRUE);
  EXPECT_EQ(SelectedCount(environment.get()), 3);
  // Playing comes before the dirty check and the second save, so those also show that playing does
  // not mark the document as changed.
  ExpectSamePoses(*saved, *fresh);
  // Nothing changed since the load; saved again, the same document.
  EXPECT_EQ(com_query<IPersistStream>(fresh->Extension().get())->IsDirty(), S_FALSE);
  EXPECT_EQ(StreamBytes(Saved(fresh->Extension().get()).get()), bytes);
}

// The legacy sequences: the tracks without the environment.
TEST_F(Documents, SequencesCarryTheTracksAlone) {
  ComPtr<ISequenceStore> from, to;
  ASSERT_EQ(saved->Extension()->GetSequenceStore(from.put()), S_OK);
  ComPtr<IStream> stream = MemoryStream();
  ASSERT_EQ(from->SaveSequences(stream.get()), S_OK);
  // Saving leaves the position behind the written data; loading must start again at the beginning.
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);

  ASSERT_EQ(fresh->Extension()->GetSequenceStore(to.put()), S_OK);
  ASSERT_EQ(to->LoadSequences(stream.get()), S_OK);
  EXPECT_EQ(fresh->TrackCount(), 3);
  ComPtr<IKxAnimationEnvironment> environment = fresh->Environment();
  // The selection and the duration belong to the environment, so after a load of sequences they
  // are still the fresh host's defaults: nothing selected, default duration.
  EXPECT_EQ(SelectedCount(environment.get()), 0);
  double duration = 0;
  environment->GetDoubleSetting(&duration);
  EXPECT_EQ(duration, kxanimation::kDefaultDuration);

  // Given the same settings and all its tracks to play, the host plays the same poses.
  ASSERT_EQ(environment->SetSelectionOption(kxanimation::kSelectionAllTracks), S_OK);
  // From here the settings repeat by hand what the saved host has, including the two reversed
  // passes from SetUp; a missing one would make the poses differ.
  ASSERT_EQ(environment->SetDoubleSetting(kPlaySeconds), S_OK);
  ASSERT_EQ(environment->SetIntervalSetting(0, kTrackEnd), S_OK);
  ASSERT_EQ(environment->SetCountSetting(2), S_OK);
  ASSERT_EQ(environment->SetSecondFlagSetting(VARIANT_TRUE), S_OK);
  ExpectSamePoses(*saved, *fresh);

  // The animation stream is no sequences stream.
  EXPECT_EQ(to->LoadSequences(MemoryStream(bytes).get()), STG_E_INVALIDHEADER);
  EXPECT_EQ(to->SaveSequences(nullptr), E_POINTER);
}

// ---- Refused documents -----------------------------------------------------------------

struct BadDocument {
  const char* what;
  // Edits a copy of the good document in place; it may overwrite bytes or shorten the array.
  std::function<void(ByteVector&)> change;
  HRESULT expected;  // S_OK: any failure
};

// The label, in test names and failure messages.
void PrintTo(const BadDocument& c, std::ostream* os) { *os << c.what; }

// Overwrites four bytes in the machine's own byte order, without a bounds check: offset + 4 must
// not exceed the size. memcpy lets the offset have any alignment.
void PutLong(ByteVector& bytes, std::size_t offset, int32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

// The cases rely on the document's opening layout: tag at offset 0, version at 4, track count at 8
// and the first track's length at 12. The cut documents accept any failure, since the code depends
// on which read runs out of data.
const BadDocument kBadDocuments[] = {
    {"another tag", [](ByteVector& b) { PutLong(b, 0, 0x51535356); }, STG_E_INVALIDHEADER},
    {"a later version", [](ByteVector& b) { PutLong(b, 4, 2); }, STG_E_OLDFORMAT},
    {"a huge track count", [](ByteVector& b) { PutLong(b, 8, 0x7FFFFFFF); }, STG_E_DOCFILECORRUPT},
    {"a negative track count", [](ByteVector& b) { PutLong(b, 8, -1); }, STG_E_DOCFILECORRUPT},
    {"a track longer than the document", [](ByteVector& b) { PutLong(b, 12, 0x40000000); },
     STG_E_DOCFILECORRUPT},
    {"a track length that does not end its data",
     [](ByteVector& b) {
       // The true length is read first and only lowered by 4, so it still fits within the
       // document; the fault shows only when the track's data end somewhere other than where the
       // length says.
       int32_t length = 0;
       std::memcpy(&length, b.data() + 12, 4);
       PutLong(b, 12, length - 4);
     },
     STG_E_DOCFILECORRUPT},
    {"cut in the first track", [](ByteVector& b) { b.resize(40); }, S_OK},
    {"cut in the environment", [](ByteVector& b) { b.resize(b.size() - 6); }, S_OK},
    {"cut before the environment", [](ByteVector& b) { b.resize(b.size() - 70); }, S_OK},
};

// Joins the fixture's saved bytes and fresh host with one table entry per test.
class RefusedDocument : public Documents, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(RefusedDocument, LeavesTheHostsAnimationAsItWas) {
  // The fresh host has a track and settings of its own.
  ComPtr<IKxAnimationTrack> own = Make<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  // The host needs content that differs from the document's three tracks; otherwise a load that
  // cleared or replaced it before failing could go unnoticed.
  ASSERT_EQ(fresh->Tracks()->AddTrack(own.get()), S_OK);
  ASSERT_EQ(fresh->Environment()->SetDoubleSetting(7), S_OK);
  ByteVector data = bytes;
  GetParam().change(data);
  const HRESULT hr = Load(*fresh, data);
  // S_OK in the table stands for any failing code, so it is not compared with the result.
  if (GetParam().expected == S_OK)
    EXPECT_TRUE(FAILED(hr)) << hr;
  else
    EXPECT_EQ(hr, GetParam().expected);
  ComPtr<IObjectArray> tracks;
  ASSERT_EQ(fresh->Tracks()->GetTracks(tracks.put()), S_OK);
  LONG count = 0;
  tracks->GetCount(&count);
  ASSERT_EQ(count, 1);
  ComPtr<IUnknown> held;
  tracks->GetItem(0, held.put());
  // COM guarantees one pointer per object only for IUnknown, so both sides are queried for it
  // before comparing. A new track with equal content would fail here.
  EXPECT_EQ(com_query<IUnknown>(held.get()), com_query<IUnknown>(own.get()));
  double duration = 0;
  fresh->Environment()->GetDoubleSetting(&duration);
  EXPECT_EQ(duration, 7);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "a huge track count"
// becomes "a_huge_track_count". Labels must stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedDocument, ::testing::ValuesIn(kBadDocuments),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           // The cast above matters where char is signed: isalnum is undefined for
                           // negative values other than EOF.
                           return name;
                         });

// A host that lacks what the document's tracks animate cannot take the document.
TEST_F(Documents, AHostWithoutTheAnimatedLayerRefusesTheDocument) {
  // A scene built with nothing added, so the loaded tracks find no layer to attach to.
  vistaro::SceneBuilder empty;
  ComPtr<IAnimationExtension> extension;
  ASSERT_EQ(com_query<IHostAnimationSupport>(empty.scene())->GetAnimationExtension(extension.put()),
            S_OK);
  EXPECT_EQ(com_query<IPersistStream>(extension.get())->Load(MemoryStream(bytes).get()),
            KXANIMATION_E_UNRESOLVED);
  ComPtr<IObjectArray> tracks;
  ASSERT_EQ(com_query<IHostAnimationTracks>(empty.scene())->GetTracks(tracks.put()), S_OK);
  // Starts at -1 so that a GetCount that wrote nothing cannot pass for an empty list.
  LONG count = -1;
  tracks->GetCount(&count);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace tracks_test
