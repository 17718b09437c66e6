// What SaveAnimationFile and LoadAnimationFile answer when something is missing or fails:
// the caller's scene, the host's animation extension and its parts, the path, the file's
// streams and their contents. A failed save leaves the file at the path as it was and
// nothing beside it; a failed load leaves the scene's animation (tracks, environment) and
// the thread's environment as they were.
#include "animation_files_support.h"
#include "support/library_entry.h"
#include "tracks/recording_inner.h"

#include <functional>
#include <optional>
#include <ostream>
#include <thread>

#include <sys/stat.h>

namespace animation_files_test {
namespace {

// A path that is no valid UTF-16: an unpaired surrogate.
std::u16string LoneSurrogate(const fs::path& folder) {
  // 0xD800 opens a surrogate pair, but the "x" after it (0x0078) lies outside 0xDC00 to 0xDFFF, so
  // the pair is never completed and the text has no UTF-8 form.
  return folder.u16string() + u"/" + char16_t(0xD800) + u"x.stx";
}

// The path given to an operation; nullopt: a null BSTR.
using PathMaker = std::function<std::optional<std::u16string>(const fs::path& folder)>;

// The tables are built before any test has a scratch folder, so a row holds a function that joins
// name and folder when the test runs. Only the pointer is captured, so the name must live as long
// as the table, as a literal does.
PathMaker In(const char* name) {
  return [name](const fs::path& folder) { return (folder / name).u16string(); };
}

// Saves when saveVersion holds a version and loads when it is nullopt, so both tables share one
// way of passing the path.
HRESULT Call(IKxAnimationUtilsImplPriv* utils, IUnknown* scene,
             const std::optional<std::u16string>& path, std::optional<LONG> saveVersion) {
  BString text(path ? path->c_str() : nullptr);
  // An absent path must arrive as a null BSTR, distinct from the empty path, so the pointer is
  // chosen here and not left to what BString makes of null. text stays in scope to keep the
  // pointer valid during the call.
  BSTR given = path ? text.get() : nullptr;
  return saveVersion ? utils->SaveAnimationFile(scene, given, *saveVersion)
                     : utils->LoadAnimationFile(scene, given);
}

// Googletest accepts only letters, digits and underscores in these names, so "a path that is no
// UTF-16" becomes "a_path_that_is_no_UTF_16". Descriptions that differ only in other characters
// would collide.
std::string TestName(const char* what) {
  std::string name = what;
  // The cast matters where char is signed, since isalnum is undefined for negative values other
  // than EOF.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// The scene an operation is given: the host's own, or one of the stand-ins.
using SceneMaker = std::function<ComPtr<IUnknown>(IHostScene* host)>;

SceneMaker HostsScene() {
  return [](IHostScene* host) { return com_query<IUnknown>(host); };
}
SceneMaker WithFault(Fault fault) {
  return [fault](IHostScene* host) { return com_query<IUnknown>(FaultyScene(host, fault).get()); };
}
SceneMaker NullScene() {
  return [](IHostScene*) { return ComPtr<IUnknown>(); };
}
// The scene graph answers no IHostScene.
SceneMaker NotAScene() {
  // A live object that refuses the interface, as opposed to the null pointer of NullScene; a load
  // answers the two with different codes.
  return [](IHostScene* host) {
    ComPtr<IHostSceneGraph> graph;
    host->GetSceneGraph(graph.put());
    return com_query<IUnknown>(graph.get());
  };
}

// ---- Saving --------------------------------------------------------------------------------

struct SaveCase {
  const char* what;
  SceneMaker scene;
  PathMaker path;
  LONG version;
  // Also picks the checks on the file: after a failure code previous.stx must keep its bytes,
  // after a success it must hold the new streams.
  HRESULT expected;
  // Lets googletest show the case by its description instead of as raw bytes.
  friend void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }
};

// Every case saves over "previous.stx", or where the path says.
const SaveCase kSaveCases[] = {
    {"null scene", NullScene(), In("previous.stx"), kCurrentVersion, E_INVALIDARG},
    {"no scene", NotAScene(), In("previous.stx"), kCurrentVersion, E_INVALIDARG},
    {"no animation extension", WithFault(Fault::kNoExtension), In("previous.stx"), kCurrentVersion,
     E_FAIL},
    {"a folder", HostsScene(), In("folder"), kCurrentVersion, E_FAIL},
    {"in a missing folder", HostsScene(), In("missing/new.stx"), kCurrentVersion, E_FAIL},
    {"in a file", HostsScene(), In("previous.stx/new.stx"), kCurrentVersion, E_FAIL},
    {"a path that is no UTF-16", HostsScene(), LoneSurrogate, kCurrentVersion, E_FAIL},
    {"a null path", HostsScene(), [](const fs::path&) { return std::nullopt; }, kCurrentVersion,
     E_FAIL},
    {"an empty path", HostsScene(), [](const fs::path&) { return u""; }, kCurrentVersion, E_FAIL},
    {"legacy without a sequence store", WithFault(Fault::kNoSequenceStore), In("previous.stx"),
     kLegacyVersion, E_FAIL},
    {"legacy without an environment", WithFault(Fault::kNoEnvironment), In("previous.stx"),
     kLegacyVersion, E_FAIL},
    {"legacy sequences that fail to save", WithFault(Fault::kSequencesSaveFails),
     In("previous.stx"), kLegacyVersion, E_FAIL},
    {"current without IPersistStream", WithFault(Fault::kNotPersistent), In("previous.stx"),
     kCurrentVersion, E_FAIL},
    {"current animation that fails to save", WithFault(Fault::kSaveFails), In("previous.stx"),
     kCurrentVersion, E_FAIL},
    // Each layout needs only its own parts.
    {"current without a sequence store", WithFault(Fault::kNoSequenceStore), In("previous.stx"),
     kCurrentVersion, S_OK},
    {"current without an environment", WithFault(Fault::kNoEnvironment), In("previous.stx"),
     kCurrentVersion, S_OK},
    {"legacy without IPersistStream", WithFault(Fault::kNotPersistent), In("previous.stx"),
     kLegacyVersion, S_OK},
};

class SaveTest : public AnimatedHostTest {
 protected:
  void SetUp() override {
    AnimatedHostTest::SetUp();
    if (HasFatalFailure()) return;
    // The previous file holds another animation: a host's without tracks.
    Host other;
    // The different content is what lets a test tell an overwritten file from an untouched one.
    ASSERT_EQ(Save(other.scene(), File("previous.stx"), kCurrentVersion), S_OK);
    fs::create_directory(File("folder"));
    previous = FileBytes(File("previous.stx"));
  }

  ByteVector previous;
};

// Runs once for each row of kSaveCases with a new fixture, so no row sees files another has left.
class SaveFailures : public SaveTest, public ::testing::WithParamInterface<SaveCase> {};

INSTANTIATE_TEST_SUITE_P(Table, SaveFailures, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return TestName(info.param.what); });

TEST_P(SaveFailures, AnswerAndTheFileLeft) {
  const SaveCase& c = GetParam();
  const ComPtr<IUnknown> scene = c.scene(host->scene());
  EXPECT_EQ(Call(utils.get(), scene.get(), c.path(Folder()), c.version), c.expected);
  // Holds for success and failure alike: a success replaces previous.stx without adding a name,
  // and a leftover temporary file or a newly made "missing" folder would show up as a third entry.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "previous.stx"}));
  if (FAILED(c.expected)) {
    EXPECT_TRUE(FileBytes(File("previous.stx")) == previous);
    // A save pointed at the directory itself must not leave anything inside it.
    EXPECT_TRUE(fs::is_empty(File("folder")));
  } else {
    EXPECT_EQ(StreamsOf(File("previous.stx")), ExpectedStreams(*host, c.version));
  }
}

// The thread's environment cannot write its record (its generic environment, a recording
// one, has no IPersistStream): the save fails, after the environment took the five
// settings in table order. Another thread, so that it has an environment of its own.
TEST_F(SaveTest, EnvironmentRecordThatCannotBeSaved) {
  std::vector<std::string> slots;
  // Starts as S_OK, so that if an object cannot be created in the thread and the save is skipped,
  // the E_FAIL check below still fails.
  HRESULT hr = S_OK;
  std::thread([&] {
    ComPtr<tracks_test::RecordingEnvironment> recording = tracks_test::RecordingEnvironment::Make();
    ComPtr<IAnimationEnvironmentPriv> environment =
        ObCreate<IAnimationEnvironmentPriv>(CLSID_VwAnimationEnvironment);
    ComPtr<IKxAnimationUtilsImplPriv> there = Utils();
    if (environment && there) {
      // Put in place before the save, so that the settings the save hands to the environment reach
      // the recorder.
      environment->SetInnerEnvironment(recording.get());
      hr = Call(there.get(), host->scene(), File("previous.stx").u16string(), kLegacyVersion);
    }
    // Copied out because the recorder is local to the thread's function, while the checks run
    // after the join.
    for (const tracks_test::InnerCall& call : recording->calls) slots.push_back(call.slot);
    // The thread's own references go first, so that none of them is still held when
    // DllCanUnloadNow runs.
    environment = nullptr;
    there = nullptr;
    DllCanUnloadNow();  // releases this thread's singletons
  }).join();
  EXPECT_EQ(hr, E_FAIL);
  // The whole list is compared, so a missing, extra or reordered call fails the test.
  EXPECT_EQ(slots, (std::vector<std::string>{"E10", "E14", "E16", "E24", "E26"}));
  EXPECT_TRUE(FileBytes(File("previous.stx")) == previous);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "previous.stx"}));
}

// ---- Loading -------------------------------------------------------------------------------

// Files the cases load, made from the animated host's two files.
struct Files {
  // The makers below take these sets as const and change only copies.
  StreamContents current, legacy;
};
using FileMaker =
    std::function<std::optional<std::u16string>(const fs::path& folder, const Files& files)>;

// Creates nothing, so it also serves for paths where no file exists.
FileMaker Named(const char* name) {
  return [name](const fs::path& folder, const Files&) { return (folder / name).u16string(); };
}
// A compound file of the streams made from the saved ones.
FileMaker Holding(std::function<StreamContents(const Files&)> streams) {
  // The file is written when the test asks for its path, not when the table is built. If
  // WriteCompoundFile fails, the path is still returned, and the test has to notice the fatal
  // failure before it loads.
  return [streams](const fs::path& folder, const Files& files) {
    const fs::path file = folder / "made.stx";
    WriteCompoundFile(file, streams(files));
    return file.u16string();
  };
}
// The saved legacy or current file with one stream changed.
enum class From { kLegacy, kCurrent };
// The name must be one of the saved streams: operator[] would otherwise add an empty stream under
// it, and the intended one would stay undamaged.
FileMaker Changing(From from, const char* stream, void (*change)(ByteVector& bytes)) {
  return Holding([=](const Files& files) {
    StreamContents streams = from == From::kLegacy ? files.legacy : files.current;
    change(streams[stream]);
    return streams;
  });
}

FileMaker Bytes(ByteVector bytes) {
  return [bytes](const fs::path& folder, const Files&) {
    const fs::path file = folder / "bytes";
    WriteFileBytes(file, bytes);
    return file.u16string();
  };
}

// A fixed pattern, so that a failure repeats on the next run. The first bytes are 7, 138 and 13 (2
// * 131 + 7 = 269, less 256), and the sequence repeats every 256 bytes.
ByteVector Garbage(std::size_t size) {
  ByteVector bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 131 + 7);
  return bytes;
}

// A record of a generic environment: a class that is no VwAnimationEnvironment.
ByteVector GenericEnvironmentRecord() {
  // Called from a row's change function, so the object is created while a test runs and not during
  // the table's static initialisation.
  return test_support::RecordOf(ObCreate<IUnknown>(CLSID_GenericAnimationEnvironment).get());
}

struct LoadCase {
  const char* what;
  SceneMaker scene;
  // May write the file as well as name it, so the test calls it once, before it takes the scene's
  // state.
  FileMaker file;
  HRESULT expected;
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }
};

// A null scene gives E_POINTER here but E_INVALIDARG from a save, while an object that is no scene
// gives E_INVALIDARG from both. A file that cannot be opened as a storage keeps the storage's own
// code; trouble found after opening gives E_FAIL.
const LoadCase kLoadCases[] = {
    {"null scene", NullScene(), Named("current.stx"), E_POINTER},
    {"no scene", NotAScene(), Named("current.stx"), E_INVALIDARG},
    {"no animation extension", WithFault(Fault::kNoExtension), Named("current.stx"), E_FAIL},
    // The storage function's own code.
    {"a missing file", HostsScene(), Named("missing.stx"), STG_E_FILENOTFOUND},
    {"in a missing folder", HostsScene(), Named("missing/x.stx"), STG_E_FILENOTFOUND},
    {"in a file", HostsScene(), Named("current.stx/x.stx"), STG_E_PATHNOTFOUND},
    {"a folder", HostsScene(), Named("folder"), STG_E_ACCESSDENIED},
    {"a named pipe", HostsScene(), Named("pipe"), STG_E_ACCESSDENIED},
    {"a device", HostsScene(), [](const fs::path&, const Files&) { return u"/dev/zero"; },
     STG_E_ACCESSDENIED},
    {"a path that is no UTF-16", HostsScene(),
     [](const fs::path& folder, const Files&) { return LoneSurrogate(folder); }, STG_E_INVALIDNAME},
    {"a null path", HostsScene(), [](const fs::path&, const Files&) { return std::nullopt; },
     STG_E_INVALIDNAME},
    {"an empty path", HostsScene(), [](const fs::path&, const Files&) { return u""; },
     STG_E_INVALIDNAME},
    {"a header of another version", HostsScene(),
     [](const fs::path& folder, const Files&) {
       // Damages current.stx in place without touching other cases, since each test saves its own
       // copy in SetUp.
       const fs::path file = folder / "current.stx";
       ByteVector bytes = FileBytes(file);
       // The compound file format defines major versions 3 and 4, so 7 is refused from the header
       // alone.
       bytes[0x1A] = 7;  // major version
       WriteFileBytes(file, bytes);
       return file.u16string();
     },
     STG_E_INVALIDHEADER},
    // Not compound files: converted, they hold only "CONTENTS".
    {"plain text", HostsScene(), Bytes({'a', 'n', 'i', 'm', 'a', 't', 'i', 'o', 'n', '\n'}),
     E_FAIL},
    {"an empty file", HostsScene(), Bytes({}), E_FAIL},
    {"a compound file without an animation", HostsScene(), Holding([](const Files&) {
       // The container is sound but holds neither "Sequences" nor "Animation", so there is nothing
       // to recognise a layout by.
       return StreamContents{{"CONTENTS", Garbage(100)}};
     }),
     E_FAIL},
    // Legacy layout.
    {"legacy without a sequence store", WithFault(Fault::kNoSequenceStore), Named("legacy.stx"),
     E_FAIL},
    {"legacy without an environment", WithFault(Fault::kNoEnvironment), Named("legacy.stx"),
     E_FAIL},
    {"legacy sequences that fail to load", WithFault(Fault::kSequencesLoadFails),
     Named("legacy.stx"), E_FAIL},
    {"legacy sequences damaged", HostsScene(),
     Changing(From::kLegacy, "Sequences", [](ByteVector& b) { b.resize(b.size() / 2); }), E_FAIL},
    {"legacy sequences of another format", HostsScene(), Holding([](const Files& f) {
       StreamContents s = f.legacy;
       // The bytes are a complete stream under the wrong name, so the refusal has to come from
       // their content and not from a cut end.
       s["Sequences"] = f.current.at("Animation");
       return s;
     }),
     E_FAIL},
    {"legacy environment record damaged", HostsScene(),
     Changing(From::kLegacy, "AnimationEnvironment", [](ByteVector& b) { b.resize(b.size() - 9); }),
     E_FAIL},
    {"legacy environment record of garbage", HostsScene(),
     Changing(From::kLegacy, "AnimationEnvironment", [](ByteVector& b) { b = Garbage(300); }),
     E_FAIL},
    {"legacy environment record of another class", HostsScene(),
     Changing(From::kLegacy, "AnimationEnvironment",
              [](ByteVector& b) { b = GenericEnvironmentRecord(); }),
     E_FAIL},
    {"legacy without the environment stream", HostsScene(), Holding([](const Files& f) {
       // The sequences alone are enough for a load: an absent environment stream is accepted,
       // while one that is present but damaged fails the load.
       return StreamContents{{"Sequences", f.legacy.at("Sequences")}};
     }),
     S_OK},
    {"legacy with a record of no object", HostsScene(),
     Changing(From::kLegacy, "AnimationEnvironment",
              [](ByteVector& b) { b = test_support::RecordOf(nullptr); }),
     S_OK},
    {"legacy without IPersistStream", WithFault(Fault::kNotPersistent), Named("legacy.stx"), S_OK},
    // Current layout.
    {"current without IPersistStream", WithFault(Fault::kNotPersistent), Named("current.stx"),
     E_FAIL},
    {"current animation that fails to load", WithFault(Fault::kLoadFails), Named("current.stx"),
     E_FAIL},
    {"current animation damaged", HostsScene(),
     Changing(From::kCurrent, "Animation", [](ByteVector& b) { b.resize(b.size() - 1); }), E_FAIL},
    {"current animation of garbage", HostsScene(), Holding([](const Files&) {
       // 5000 bytes is above the format's 4096 byte cutoff, so this stream lies in full sectors,
       // while the 100 and 300 byte ones go to the mini stream.
       return StreamContents{{"Animation", Garbage(5000)}};
     }),
     E_FAIL},
    {"current animation empty", HostsScene(), Holding([](const Files&) {
       // The stream exists but has no bytes, so finding its name is not enough for a load to
       // succeed.
       return StreamContents{{"Animation", {}}};
     }),
     E_FAIL},
    {"current without a sequence store", WithFault(Fault::kNoSequenceStore), Named("current.stx"),
     S_OK},
};

class LoadFailures : public LoadTest, public ::testing::WithParamInterface<LoadCase> {
 protected:
  void SetUp() override {
    LoadTest::SetUp();
    if (HasFatalFailure()) return;
    // Read here, before a case can overwrite current.stx, so both sets are the streams as saved.
    files = {StreamsOf(File("current.stx")), StreamsOf(File("legacy.stx"))};
    fs::create_directory(File("folder"));
    // A blocking open of a pipe for reading waits for a writer, and none comes here, so a load
    // that did not refuse the pipe could hang.
    ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
    // The thread's environment has settings of its own.
    SetSettings(ObCreate<IKxAnimationEnvironment>(CLSID_VwAnimationEnvironment).get(),
                {3, VARIANT_FALSE, 0, 9, VARIANT_TRUE, 4});
  }

  Files files;
};

INSTANTIATE_TEST_SUITE_P(Table, LoadFailures, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return TestName(info.param.what); });

TEST_P(LoadFailures, AnswerAndTheSceneLeft) {
  const LoadCase& c = GetParam();
  const ComPtr<IUnknown> scene = c.scene(fresh->scene());
  const std::optional<std::u16string> path = c.file(Folder(), files);
  // A fatal failure while the file is made returns only from the helper that met it; going on
  // would load the wrong file or none.
  if (HasFatalFailure()) return;
  const AnimationState before = StateOf(*fresh);
  EXPECT_EQ(Call(utils.get(), scene.get(), path, std::nullopt), c.expected);
  if (FAILED(c.expected)) {
    EXPECT_TRUE(StateOf(*fresh) == before) << "the load changed the animation";
  } else {
    // The fresh host starts with one track of its own and the saved animation has three (camera,
    // layer and scene): 3 means replaced, where 1 would mean untouched and 4 added to.
    EXPECT_EQ(fresh->TrackCount(), 3);
  }
}

}  // namespace
}  // namespace animation_files_test
