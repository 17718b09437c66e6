// What the animation file tests share: the utility object made by class identifier as a host
// makes it, files in a scratch folder, the animated host of the track tests (camera, layer and
// scene tracks; tracks/animated_host.h), what a host's animation is as seen from outside,
// compound files written and read through the platform's storage, and a host scene whose
// animation extension fails on request.
#pragma once

#include "platform/storage.h"
#include "support/compound_file_readers.h"
#include "support/scratch_dir.h"
#include "tracks/animated_host.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace animation_files_test {

namespace fs = std::filesystem;
using test_support::ByteVector;
using test_support::StreamContents;
using tracks_test::AnimatedHost;
using tracks_test::Host;

inline constexpr LONG kLegacyVersion = 1;
inline constexpr LONG kCurrentVersion = zephraLumeoVersionCurrent;

ComPtr<IKxAnimationUtilsImplPriv> Utils();

// A registry and a scratch folder of their own for each test.
class AnimationFileTest : public test_support::RegistryTest {
 protected:
  void SetUp() override;
  fs::path File(const std::string& name) const { return scratch_->path() / name; }
  const fs::path& Folder() const { return scratch_->path(); }
  // The names in the scratch folder, sorted.
  std::vector<std::string> FolderEntries() const;

  HRESULT Save(IUnknown* scene, const fs::path& path, LONG version);
  HRESULT Load(IUnknown* scene, const fs::path& path);

  ComPtr<IKxAnimationUtilsImplPriv> utils;

 private:
  std::unique_ptr<test_support::ScratchDir> scratch_;
};

// The same, with the animated host (animated in SetUp).
class AnimatedHostTest : public AnimationFileTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::optional<AnimatedHost> host;
};

// Loading tests: the animated host's animation saved in "current.stx" and "legacy.stx", and
// a fresh host with an animation of its own (GiveOwnAnimation) to load into.
class LoadTest : public AnimationFileTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::optional<Host> fresh;
};

// ---- A host's animation, from outside ---------------------------------------------------

// Everything a load may change: the scene's tracks (by identity, in order) and the bytes of
// its whole animation (the extension's stream: every track and the environment, its
// settings and selection), and the thread's VwAnimationEnvironment's own stream.
struct AnimationState {
  std::vector<ComPtr<IUnknown>> tracks;
  ByteVector animation;
  ByteVector threadEnvironment;
  bool operator==(const AnimationState&) const = default;
};
AnimationState StateOf(const Host& host);

// The five settings of the legacy layout, read from an environment.
struct PlaySettings {
  double duration = 0;
  VARIANT_BOOL loop = 0;
  double first = 0, last = 0;
  VARIANT_BOOL reverse = 0;
  LONG passes = 0;
  bool operator==(const PlaySettings&) const = default;
};
PlaySettings SettingsOf(IKxAnimationEnvironment* environment);
void SetSettings(IKxAnimationEnvironment* environment, const PlaySettings& settings);
using tracks_test::SelectedCount;

// Settings unlike the animated host's, and a host animation of its own to see a load replace
// or leave: a track it selects (option kSelectionTracksOfType) and those settings.
inline constexpr PlaySettings kOwnSettings{7, VARIANT_TRUE, 1, 2, VARIANT_FALSE, 5};
void GiveOwnAnimation(Host& host);

// The two hosts' players show the same camera, layer and scene at several times of play.
void ExpectSamePoses(const Host& first, const Host& second);

// The bytes each layout's streams must hold for the host, written here through an object
// stream of that version without any file: "Animation" (the extension's stream), or
// "Sequences" (its sequence store) and "AnimationEnvironment" (the record of the thread's
// VwAnimationEnvironment as it is now).
StreamContents ExpectedStreams(const Host& host, LONG version);

// ---- Compound files ---------------------------------------------------------------------

// The root storage's streams and their bytes, read through StgOpenStorage.
StreamContents StreamsOf(const fs::path& file);
// A compound file holding the streams, written through StgCreateDocfile.
void WriteCompoundFile(const fs::path& file, const StreamContents& streams);
ByteVector FileBytes(const fs::path& file);
void WriteFileBytes(const fs::path& file, const ByteVector& bytes);

// ---- A host whose animation extension fails on request ----------------------------------

enum class Fault {
  kNone,
  kNoExtension,         // GetAnimationExtension fails
  kNoSequenceStore,     // the extension's GetSequenceStore fails
  kNoEnvironment,       // the extension's GetEnvironment fails
  kNotPersistent,       // the extension does not answer IPersistStream
  kSaveFails,           // IPersistStream::Save fails (STG_E_WRITEFAULT), nothing written
  kLoadFails,           // IPersistStream::Load fails (STG_E_DOCFILECORRUPT), nothing read
  kSequencesSaveFails,  // SaveSequences fails
  kSequencesLoadFails,  // LoadSequences fails
};

// What the stand-in saw: the document version of every stream handed to Save and
// SaveSequences, and whether each was a framework object stream.
struct ExtensionJournal {
  std::vector<LONG> versions;
  std::vector<bool> objectStreams;
};

// Answers IHostScene and IHostAnimationSupport in place of the host's scene (IHostScene
// forwarded to it); its extension forwards to the scene's own except where the fault says.
ComPtr<IHostScene> FaultyScene(IHostScene* scene, Fault fault,
                               std::shared_ptr<ExtensionJournal> journal = nullptr);

}  // namespace animation_files_test
