// Animation files (LoadAnimationFile of SceneAnimationUtils, made by class identifier as a
// host makes it): the input is written to a file and loaded into a fresh animated scene.
// A failed load leaves the scene's animation (the extension's whole stream) and the thread's
// VwAnimationEnvironment as they were. A load that succeeds is saved again in the current
// layout, and that file loads into a fresh scene with the same animation; saved in the
// legacy layout, what it loads is saved and loaded once more to the same animation.
#include "support/animated_scene.h"
#include "fuzz_support.h"
#include "support/files.h"
#include "support/scratch_dir.h"

#include "obcore/obcore.h"
#include "stratix/interfaces/stratix.h"

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr LONG kLegacyVersion = 1;

std::unique_ptr<test_support::ScratchDir>& Folder() {
  static std::unique_ptr<test_support::ScratchDir> folder;
  return folder;
}

BString PathOf(const char* name) { return BString((Folder()->path() / name).u16string().c_str()); }

ComPtr<IKxAnimationUtilsImplPriv> Utils() {
  ComPtr<IKxAnimationUtilsImplPriv> utils =
      ObCreate<IKxAnimationUtilsImplPriv>(CLSID_SceneAnimationUtils);
  FUZZ_CHECK(utils);
  return utils;
}

// The thread's environment as its own stream holds it.
fuzz::Bytes ThreadEnvironment() {
  return fuzz::SavedBytes(ObCreate<IPersistStream>(CLSID_VwAnimationEnvironment).get());
}

struct Loaded {
  HRESULT hr = E_FAIL;
  fuzz::Bytes before;     // the scene's animation before the load
  fuzz::Bytes animation;  // and after it
};

// Loads the file into a fresh animated scene; with `saveAs`, the loaded scene is then saved
// to that file in `version`.
Loaded LoadInto(const BString& path, const BString* saveAs = nullptr, LONG version = 0) {
  test_support::AnimatedScene host;
  FUZZ_CHECK(host.Animate());
  Loaded loaded;
  loaded.before = fuzz::SavedBytes(host.Extension().get());
  loaded.hr = Utils()->LoadAnimationFile(host.scene(), path.get());
  HRESULT saved = E_FAIL;
  loaded.animation = fuzz::SavedBytes(host.Extension().get(), &saved);
  FUZZ_CHECK(SUCCEEDED(saved));
  if (saveAs && SUCCEEDED(loaded.hr))
    FUZZ_CHECK(Utils()->SaveAnimationFile(host.scene(), saveAs->get(), version) == S_OK);
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  Folder() = std::make_unique<test_support::ScratchDir>("stratix-fuzz-animation-file");
  FUZZ_CHECK(Folder()->ok());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const BString input = PathOf("input.stx");
  static const BString current = PathOf("current.stx");
  static const BString legacy = PathOf("legacy.stx");
  static const BString legacyAgain = PathOf("legacy_again.stx");
  test_support::WriteFileBytes(Folder()->path() / "input.stx",
                               std::string(reinterpret_cast<const char*>(data), size));

  const fuzz::Bytes environmentBefore = ThreadEnvironment();
  const Loaded first = LoadInto(input, &current, zephraLumeoVersionCurrent);
  if (FAILED(first.hr)) {
    FUZZ_CHECK(first.animation == first.before);
    FUZZ_CHECK(ThreadEnvironment() == environmentBefore);
    return 0;
  }
  // The current layout holds the whole animation.
  const Loaded again = LoadInto(current);
  FUZZ_CHECK(again.hr == S_OK);
  FUZZ_CHECK(again.animation == first.animation);
  // The legacy layout holds the tracks and five settings; what it loads keeps to them.
  FUZZ_CHECK(LoadInto(current, &legacy, kLegacyVersion).hr == S_OK);
  const Loaded fromLegacy = LoadInto(legacy, &legacyAgain, kLegacyVersion);
  FUZZ_CHECK(fromLegacy.hr == S_OK);
  const Loaded legacyTwice = LoadInto(legacyAgain);
  FUZZ_CHECK(legacyTwice.hr == S_OK);
  FUZZ_CHECK(legacyTwice.animation == fromLegacy.animation);
  return 0;
}
