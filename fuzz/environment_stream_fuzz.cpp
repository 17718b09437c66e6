// The environment stream (IPersistStream::Load of VwAnimationEnvironment, the calling
// thread's singleton, which hands the stream to its generic environment): the loader
// properties of persist_checks.h. Each object is the singleton made anew: DllCanUnloadNow
// releases it once nothing holds it.
#include "library_objects.h"
#include "persist_checks.h"
#include "stratix/interfaces/classes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  fuzz::OfferComponentClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CheckPersistence(
      [] {
        FUZZ_CHECK(fuzz::LibraryIdle());
        return fuzz::NewLibraryObject(CLSID_VwAnimationEnvironment);
      },
      data, size);
  FUZZ_CHECK(fuzz::LibraryIdle());
  return 0;
}
