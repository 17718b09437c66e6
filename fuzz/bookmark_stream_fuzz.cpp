// The bookmark's stream (IPersistStream::Load of Bookmark3D): the loader properties of
// persist_checks.h; a loaded bookmark saves exactly the bytes it read.
#include "library_objects.h"
#include "persist_checks.h"
#include "stratix/interfaces/classes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CheckPersistence([] { return fuzz::NewLibraryObject(CLSID_Bookmark3D); }, data, size,
                         {.exact = true});
  FUZZ_CHECK(fuzz::LibraryIdle());
  return 0;
}
