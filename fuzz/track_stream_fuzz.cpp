// The track stream (IPersistStream::Load of AnimationTrack, which hands the stream to the
// generic track it wraps): the loader properties of persist_checks.h. Without a container
// the references to attached objects wait and are written again as they were.
#include "library_objects.h"
#include "persist_checks.h"
#include "stratix/interfaces/classes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  fuzz::OfferComponentClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CheckPersistence([] { return fuzz::NewLibraryObject(CLSID_AnimationTrack); }, data, size);
  FUZZ_CHECK(fuzz::LibraryIdle());
  return 0;
}
