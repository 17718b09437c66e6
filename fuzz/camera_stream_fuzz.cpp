// The camera's stream (IPersistStream::Load of Camera, versions 1 to 3, with the base
// ortho extent's object record inside): the loader properties of persist_checks.h, and
// no object of the library left afterwards.
#include "library_objects.h"
#include "persist_checks.h"
#include "stratix/interfaces/classes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CheckPersistence([] { return fuzz::NewLibraryObject(CLSID_Camera); }, data, size);
  FUZZ_CHECK(fuzz::LibraryIdle());
  return 0;
}
