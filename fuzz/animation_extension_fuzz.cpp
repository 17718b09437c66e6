// The host's animation stream (IPersistStream::Load of the scene's animation extension:
// every track, then the environment, bound to the loading scene): the loader properties of
// persist_checks.h, each load into a fresh animated scene (so a failed load must leave its
// three tracks and their selection as they were).
#include "support/animated_scene.h"
#include "persist_checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CheckPersistence(
      [] {
        test_support::AnimatedScene host;
        FUZZ_CHECK(host.Animate());
        return ComPtr<IUnknown>(com_query<IUnknown>(host.Extension().get()));
      },
      data, size);
  return 0;
}
