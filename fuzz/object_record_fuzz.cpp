// The framework's object records (LoadObject): a class identifier and a length, then the
// object's own data, for every class a record may name here (the framework's, the
// library's and the generic animation component's). Through a plain, a one-byte-per-read
// and a seekless stream: the same result and the same stream position for the first two, no
// crash for the third; a record that loads is written back by SaveObject and that record
// loads and is written back byte for byte the same.
#include "fuzz_support.h"
#include "library_objects.h"
#include "obcore/obcore.h"
#include "support/stream_doubles.h"

namespace {

struct Loaded {
  HRESULT hr = E_FAIL;
  uint64_t position = 0;
  fuzz::Bytes record;  // SaveObject of what was loaded
};

Loaded LoadRecord(IStream* stream, IStream* positionOf) {
  Loaded loaded;
  ComPtr<IUnknown> object;
  loaded.hr = LoadObject(object.put_void(), IID_IUnknown, stream, nullptr);
  if (positionOf) loaded.position = fuzz::StreamPosition(positionOf);
  FUZZ_CHECK(SUCCEEDED(loaded.hr) || !object);
  if (SUCCEEDED(loaded.hr)) {
    ComPtr<IStream> out = fuzz::StreamOn(nullptr, 0);
    FUZZ_CHECK(SUCCEEDED(SaveObject(object.get(), out.get(), TRUE)));
    loaded.record = fuzz::StreamBytes(out.get());
  }
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  fuzz::OfferComponentClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ComPtr<IStream> plainStream = fuzz::StreamOn(data, size);
  const Loaded plain = LoadRecord(plainStream.get(), plainStream.get());
  ComPtr<IStream> trickleInner = fuzz::StreamOn(data, size);
  const Loaded trickle =
      LoadRecord(test_support::WithFaults(trickleInner, {.chunk = 1}).get(), trickleInner.get());
  FUZZ_CHECK(trickle.hr == plain.hr);
  FUZZ_CHECK(trickle.position == plain.position);
  FUZZ_CHECK(trickle.record == plain.record);
  LoadRecord(test_support::WithFaults(fuzz::StreamOn(data, size), {.seekable = false}).get(),
             nullptr);

  if (SUCCEEDED(plain.hr)) {
    ComPtr<IStream> againStream = fuzz::StreamOn(plain.record);
    const Loaded again = LoadRecord(againStream.get(), againStream.get());
    FUZZ_CHECK(SUCCEEDED(again.hr));
    FUZZ_CHECK(again.position == plain.record.size());
    FUZZ_CHECK(again.record == plain.record);
  }
  FUZZ_CHECK(fuzz::LibraryIdle());
  return 0;
}
