/*
 * Builds the fixtures and helpers with which the animation file tests compare a host before and
 * after a save or load. The fixtures stack: each SetUp runs its base's first and then adds hosts
 * or files. A host's animation is observed by saving it to memory streams, which StateOf does for
 * comparisons and ExpectedStreams for the bytes a file must hold. For failures, FaultyScene puts
 * forwarding objects in front of the real scene, extension and sequence store, and hands the
 * chosen fault and the journal down that chain.
 */
#include "animation_files_support.h"

#include "platform/memstream.h"
#include "support/test_object.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace animation_files_test {

// EXPECT only records a failed creation and goes on, so the caller must test the pointer, as
// AnimationFileTest::SetUp does.
ComPtr<IKxAnimationUtilsImplPriv> Utils() {
  ComPtr<IKxAnimationUtilsImplPriv> utils;
  EXPECT_EQ(ObCreate(CLSID_SceneAnimationUtils, utils), S_OK);
  return utils;
}

void AnimatedHostTest::SetUp() {
  AnimationFileTest::SetUp();
  // A fatal ASSERT in the base returns only from the base's SetUp; without this check the host
  // would be built on a fixture that failed.
  if (HasFatalFailure()) return;
  host.emplace();
  host->Animate();
}

void AnimatedHostTest::TearDown() {
  // The host goes before the base's TearDown, so its objects are released while the fixture they
  // were created under still stands.
  host.reset();
  AnimationFileTest::TearDown();
}

void LoadTest::SetUp() {
  AnimationFileTest::SetUp();
  if (HasFatalFailure()) return;
  {
    // The saving host lives only in this block and is destroyed before the fresh one is made. Both
    // files come from this one host, so they hold the same animation in two layouts.
    AnimatedHost saved;
    saved.Animate();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Save(saved.scene(), File("current.stx"), kCurrentVersion), S_OK);
    ASSERT_EQ(Save(saved.scene(), File("legacy.stx"), kLegacyVersion), S_OK);
  }
  fresh.emplace();
  // Gives a load something to replace: a failed load must leave this animation in place.
  GiveOwnAnimation(*fresh);
}

void LoadTest::TearDown() {
  fresh.reset();
  AnimationFileTest::TearDown();
}

void AnimationFileTest::SetUp() {
  RegistryTest::SetUp();
  scratch_ = std::make_unique<test_support::ScratchDir>("stratix-animation-files");
  ASSERT_TRUE(scratch_->ok());
  utils = Utils();
  ASSERT_TRUE(utils);
}

std::vector<std::string> AnimationFileTest::FolderEntries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder()))
    names.push_back(entry.path().filename());
  // Directory iteration has no specified order, so the names are sorted to be comparable with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

HRESULT AnimationFileTest::Save(IUnknown* scene, const fs::path& path, LONG version) {
  // The temporary BString lives to the end of the full expression, so the string is valid during
  // the call but not after it.
  return utils->SaveAnimationFile(scene, BString(path.u16string().c_str()).get(), version);
}

HRESULT AnimationFileTest::Load(IUnknown* scene, const fs::path& path) {
  return utils->LoadAnimationFile(scene, BString(path.u16string().c_str()).get());
}

// ---- A host's animation, from outside ---------------------------------------------------

namespace {

// Passes FALSE for the clear-dirty argument, so that looking at an object does not mark it as
// saved. An object without IPersistStream, or a stream that could not be made, gives empty bytes
// and a recorded failure, so two such empty results cannot pass unnoticed as equal.
ByteVector SavedWithoutClearing(IUnknown* object) {
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  ComPtr<IStream> stream;
  EXPECT_TRUE(persist);
  EXPECT_EQ(CreateMemoryStream(stream.put()), S_OK);
  if (!persist || !stream) return {};
  EXPECT_EQ(persist->Save(stream.get(), FALSE), S_OK);
  return test_support::StreamBytes(stream.get());
}

// A memory stream seen through a framework object stream of the document version.
ComPtr<IObjectStream> VersionedStream(LONG version, ComPtr<IStream>& memory) {
  // The caller gets the memory stream as well: the object stream writes through to it, and the
  // bytes are read from there afterwards.
  EXPECT_EQ(CreateMemoryStream(memory.put()), S_OK);
  ComPtr<IObjectStream> objects = ObCreate<IObjectStream>(CLSID_ObjectStream);
  EXPECT_TRUE(objects);
  if (!objects) return {};
  objects->SetStream(memory.get());
  // Set before the stream is handed out, so that whatever is saved to it finds the version from
  // the start.
  com_query<IObjectStreamVersion>(objects.get())->SetVersion(version);
  return objects;
}

}  // namespace

AnimationState StateOf(const Host& host) {
  AnimationState state;
  ComPtr<IObjectArray> tracks;
  EXPECT_EQ(host.Tracks()->GetTracks(tracks.put()), S_OK);
  LONG count = 0;
  if (tracks) tracks->GetCount(&count);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    tracks->GetItem(i, item.put());
    // COM gives an object one IUnknown pointer whichever interface it was reached by, so comparing
    // these compares identity. The held references also keep the old tracks alive, so a new track
    // cannot take a freed address and pass for one of them.
    state.tracks.push_back(com_query<IUnknown>(item.get()));
  }
  state.animation = SavedWithoutClearing(host.Extension().get());
  // This is the calling thread's own environment, so StateOf must run on the thread whose load is
  // being watched.
  state.threadEnvironment =
      SavedWithoutClearing(ObCreate<IUnknown>(CLSID_VwAnimationEnvironment).get());
  return state;
}

PlaySettings SettingsOf(IKxAnimationEnvironment* environment) {
  PlaySettings s;
  EXPECT_EQ(environment->GetDoubleSetting(&s.duration), S_OK);
  EXPECT_EQ(environment->GetFlagSetting(&s.loop), S_OK);
  EXPECT_EQ(environment->GetIntervalSetting(&s.first, &s.last), S_OK);
  EXPECT_EQ(environment->GetSecondFlagSetting(&s.reverse), S_OK);
  EXPECT_EQ(environment->GetCountSetting(&s.passes), S_OK);
  return s;
}

// Pairs fields and calls as SettingsOf does, so a value set here is read back into the same field;
// change the two together.
void SetSettings(IKxAnimationEnvironment* environment, const PlaySettings& s) {
  EXPECT_EQ(environment->SetDoubleSetting(s.duration), S_OK);
  EXPECT_EQ(environment->SetFlagSetting(s.loop), S_OK);
  EXPECT_EQ(environment->SetIntervalSetting(s.first, s.last), S_OK);
  EXPECT_EQ(environment->SetSecondFlagSetting(s.reverse), S_OK);
  EXPECT_EQ(environment->SetCountSetting(s.passes), S_OK);
}

// Returns at the first failed ASSERT and leaves the host partly set up, so a caller that goes on
// must check HasFatalFailure. One and the same track is added to the scene and to the selection.
void GiveOwnAnimation(Host& host) {
  ComPtr<IKxAnimationTrack> own = ObCreate<IKxAnimationTrack>(CLSID_GenericAnimationTrack);
  ComPtr<IObjectArray> selection = ObCreate<IObjectArray>(CLSID_ObjectArray);
  ASSERT_TRUE(own && selection);
  ASSERT_EQ(host.Tracks()->AddTrack(own.get()), S_OK);
  ASSERT_EQ(selection->Add(own.get()), S_OK);
  ComPtr<IKxAnimationEnvironment> environment = host.Environment();
  ASSERT_EQ(environment->SetTrackSelection(selection.get()), S_OK);
  ASSERT_EQ(environment->SetSelectionOption(kxanimation::kSelectionTracksOfType), S_OK);
  // A duration of 7, loop on, the interval 1 to 2, reverse off and 5 passes.
  SetSettings(environment.get(), kOwnSettings);
}

void ExpectSamePoses(const Host& first, const Host& second) {
  ComPtr<IKxAnimationPlayer> firstPlayer = first.Player(), secondPlayer = second.Player();
  ASSERT_TRUE(firstPlayer && secondPlayer);
  for (double seconds : {0.0, 0.7, 1.9, 2.0, 3.3, 5.0, 6.1, 9.0}) {
    SCOPED_TRACE(seconds);
    // The starting values differ, so two players that leave the time unset fail the comparison
    // below instead of agreeing.
    double firstTime = -1, secondTime = -2;
    ASSERT_TRUE(SUCCEEDED(firstPlayer->PlayAt(seconds, &firstTime)));
    ASSERT_TRUE(SUCCEEDED(secondPlayer->PlayAt(seconds, &secondTime)));
    // Times must match exactly, while poses may differ by 1e-9 for the camera and by 1e-12 for the
    // layer and the scene.
    EXPECT_EQ(firstTime, secondTime);
    tracks_test::ExpectNear(tracks_test::CameraPoseOf(first.camera.get()),
                            tracks_test::CameraPoseOf(second.camera.get()), 1e-9);
    tracks_test::ExpectNear(tracks_test::LayerPoseOf(first.scene(), first.a.get()),
                            tracks_test::LayerPoseOf(second.scene(), second.a.get()), 1e-12);
    tracks_test::ExpectNear(tracks_test::ScenePoseOf(first.scene()),
                            tracks_test::ScenePoseOf(second.scene()), 1e-12);
  }
}

// Only kLegacyVersion selects the two-stream layout; any other version gives the single
// "Animation" stream. The map is empty when a part it needs cannot be had.
StreamContents ExpectedStreams(const Host& host, LONG version) {
  StreamContents streams;
  ComPtr<IStream> memory;
  if (version == kLegacyVersion) {
    ComPtr<ISequenceStore> sequences;
    EXPECT_EQ(host.Extension()->GetSequenceStore(sequences.put()), S_OK);
    ComPtr<IObjectStream> objects = VersionedStream(version, memory);
    if (!sequences || !objects) return {};
    EXPECT_EQ(sequences->SaveSequences(objects.get()), S_OK);
    streams["Sequences"] = test_support::StreamBytes(memory.get());
    // The second record gets a new memory stream, so that it starts at its own beginning and not
    // behind the sequences. The sequences' bytes had to be copied out first, because memory now
    // refers to the new stream.
    objects = VersionedStream(version, memory);
    EXPECT_EQ(
        SaveObject(ObCreate<IUnknown>(CLSID_VwAnimationEnvironment).get(), objects.get(), FALSE),
        S_OK);
    streams["AnimationEnvironment"] = test_support::StreamBytes(memory.get());
  } else {
    ComPtr<IObjectStream> objects = VersionedStream(version, memory);
    ComPtr<IPersistStream> persist = com_query<IPersistStream>(host.Extension().get());
    if (!persist || !objects) return {};
    EXPECT_EQ(persist->Save(objects.get(), FALSE), S_OK);
    streams["Animation"] = test_support::StreamBytes(memory.get());
  }
  return streams;
}

// ---- Compound files ---------------------------------------------------------------------

StreamContents StreamsOf(const fs::path& file) {
  StreamContents streams;
  ComPtr<IStorage> storage;
  EXPECT_EQ(
      StgOpenStorage(file.u16string().c_str(), nullptr, STGM_TRANSACTED, nullptr, 0, storage.put()),
      S_OK)
      << file;
  ComPtr<IEnumSTATSTG> elements;
  // Without a readable storage the result is empty; a failed open was already recorded above.
  if (!storage || FAILED(storage->EnumElements(0, nullptr, 0, elements.put()))) return streams;
  STATSTG stat{};
  ULONG fetched = 0;
  // Asks for one element at a time; Next answers S_FALSE once none remains, which ends the loop.
  while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
    const std::u16string name = stat.pwcsName;
    // The enumerator allocates the name and the caller owns it, so it is copied first and then
    // freed; otherwise each element would leak its name.
    CoTaskMemFree(stat.pwcsName);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    ComPtr<IStream> stream;
    EXPECT_EQ(storage->OpenStream(name.c_str(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0,
                                  stream.put()),
              S_OK);
    // The path serves as the converter from UTF-16 to UTF-8. The char8_t text is then copied,
    // because the map's keys are plain strings.
    const std::u8string utf8 = fs::path(name).u8string();
    streams[std::string(utf8.begin(), utf8.end())] =
        stream ? test_support::StreamBytes(stream.get()) : ByteVector{};
  }
  return streams;
}

void WriteCompoundFile(const fs::path& file, const StreamContents& streams) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(file.u16string().c_str(),
                             STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE,
                             0, storage.put()),
            S_OK);
  for (const auto& [name, bytes] : streams) {
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(fs::path(name).u16string().c_str(),
                                    STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                    stream.put()),
              S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(bytes.data(), ULONG(bytes.size()), &written), S_OK);
    ASSERT_EQ(written, bytes.size());
  }
  // The storage is transacted: without the Commit, the streams written above would be discarded
  // when it is released.
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
ByteVector FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& file, const ByteVector& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

// ---- A host whose animation extension fails on request ----------------------------------

namespace {

// Both lists grow by one for each call, so equal indexes belong to the same stream. Callers run it
// before they look at the fault, so a save that is made to fail is journalled too.
void Note(ExtensionJournal* journal, IStream* stream) {
  if (!journal) return;
  journal->versions.push_back(ObStreamGetDocumentVersion(stream));
  journal->objectStreams.push_back(bool(com_query<IObjectStream>(stream)));
}

// The journal is a plain pointer and not owned: a shared_ptr elsewhere must keep it alive as long
// as this store is used. A fault answers without calling the inner store, so no sequences are
// written or read.
class FaultySequences final : public test_support::TestObject<ISequenceStore> {
 public:
  FaultySequences(ComPtr<ISequenceStore> inner, Fault fault, ExtensionJournal* journal)
      : inner_(std::move(inner)), fault_(fault), journal_(journal) {}
  HRESULT SaveSequences(IStream* stream) override {
    Note(journal_, stream);
    return fault_ == Fault::kSequencesSaveFails ? STG_E_WRITEFAULT : inner_->SaveSequences(stream);
  }
  HRESULT LoadSequences(IStream* stream) override {
    return fault_ == Fault::kSequencesLoadFails ? STG_E_DOCFILECORRUPT
                                                : inner_->LoadSequences(stream);
  }

 private:
  ComPtr<ISequenceStore> inner_;
  Fault fault_;
  ExtensionJournal* journal_;
};

// Implements both interfaces itself and forwards to the real extension, which it asks for
// IPersistStream again on each call. A Load or Save fault answers before the real extension is
// reached.
class FaultyExtension final
    : public test_support::TestObjectOf<IAnimationExtension, IPersistStream> {
 public:
  FaultyExtension(ComPtr<IAnimationExtension> inner, Fault fault,
                  std::shared_ptr<ExtensionJournal> journal)
      : inner_(std::move(inner)), fault_(fault), journal_(std::move(journal)) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    // The class does implement IPersistStream, so the interface has to be refused here by hand.
    // The out pointer is cleared, as COM requires of a failed query.
    if (fault_ == Fault::kNotPersistent && iid == IID_IPersistStream) {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
    return TestObjectOf::QueryInterface(iid, out);
  }
  HRESULT GetEnvironment(IKxAnimationEnvironment** environment) override {
    if (fault_ != Fault::kNoEnvironment) return inner_->GetEnvironment(environment);
    *environment = nullptr;
    return E_FAIL;
  }
  // The real store is wrapped whatever the fault, and the fault is passed on, because
  // kSequencesSaveFails and kSequencesLoadFails are acted on only inside FaultySequences. A
  // failure of the real extension is returned unchanged.
  HRESULT GetSequenceStore(ISequenceStore** store) override {
    *store = nullptr;
    if (fault_ == Fault::kNoSequenceStore) return E_FAIL;
    ComPtr<ISequenceStore> inner;
    const HRESULT hr = inner_->GetSequenceStore(inner.put());
    if (FAILED(hr)) return hr;
    *store = new FaultySequences(std::move(inner), fault_, journal_.get());
    return S_OK;
  }
  HRESULT GetClassID(CLSID* clsid) override { return Persist()->GetClassID(clsid); }
  HRESULT IsDirty() override { return Persist()->IsDirty(); }
  HRESULT Load(IStream* stream) override {
    return fault_ == Fault::kLoadFails ? STG_E_DOCFILECORRUPT : Persist()->Load(stream);
  }
  HRESULT Save(IStream* stream, BOOL clearDirty) override {
    Note(journal_.get(), stream);
    return fault_ == Fault::kSaveFails ? STG_E_WRITEFAULT : Persist()->Save(stream, clearDirty);
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override { return Persist()->GetSizeMax(size); }

 private:
  ComPtr<IPersistStream> Persist() const { return com_query<IPersistStream>(inner_.get()); }

  ComPtr<IAnimationExtension> inner_;
  Fault fault_;
  std::shared_ptr<ExtensionJournal> journal_;
};

// Acts on kNoExtension itself and leaves the other faults to the extension it creates. Each
// GetAnimationExtension call makes a new wrapper, but the wrappers share one journal and forward
// to the real scene's extension, so a load through them changes the real host.
class StandInScene final : public test_support::TestObjectOf<IHostScene, IHostAnimationSupport> {
 public:
  StandInScene(IHostScene* scene, Fault fault, std::shared_ptr<ExtensionJournal> journal)
      : scene_(scene), fault_(fault), journal_(std::move(journal)) {}

  HRESULT GetLayers(IUnknown* filter, VARIANT_BOOL recursive, IHostLayerEnum** layers) override {
    return scene_->GetLayers(filter, recursive, layers);
  }
  HRESULT GetSceneGraph(IHostSceneGraph** sceneGraph) override {
    return scene_->GetSceneGraph(sceneGraph);
  }
  HRESULT AddLayer(IHostLayer* layer, IHostLayer* parent) override {
    return scene_->AddLayer(layer, parent);
  }
  HRESULT GetAnimationExtension(IAnimationExtension** extension) override {
    *extension = nullptr;
    if (fault_ == Fault::kNoExtension) return E_FAIL;
    ComPtr<IAnimationExtension> inner;
    const HRESULT hr =
        com_query<IHostAnimationSupport>(scene_.get())->GetAnimationExtension(inner.put());
    if (FAILED(hr)) return hr;
    *extension = new FaultyExtension(std::move(inner), fault_, journal_);
    return S_OK;
  }

 private:
  ComPtr<IHostScene> scene_;
  Fault fault_;
  std::shared_ptr<ExtensionJournal> journal_;
};

}  // namespace

ComPtr<IHostScene> FaultyScene(IHostScene* scene, Fault fault,
                               std::shared_ptr<ExtensionJournal> journal) {
  // adopt takes over the reference the new object starts with, so no extra one is left that nobody
  // would release.
  return ComPtr<IHostScene>::adopt(new StandInScene(scene, fault, std::move(journal)));
}

}  // namespace animation_files_test
