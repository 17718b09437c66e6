// The host's legacy sequence store (ISequenceStore::LoadSequences: the tracks without the
// environment, bound to the loading scene), each load into a fresh animated scene. Through
// a plain and a one-byte-per-read stream the same result and the same scene afterwards
// (the whole animation as the extension saves it), through a seekless stream no crash; a
// failed load leaves the scene's animation as it was; sequences that load are saved again,
// and those load into a fresh scene and are saved byte for byte the same.
#include "support/animated_scene.h"
#include "fuzz_support.h"
#include "support/stream_doubles.h"

namespace {

struct Loaded {
  HRESULT hr = E_FAIL;
  fuzz::Bytes animation;  // the scene's whole animation afterwards
  fuzz::Bytes sequences;  // SaveSequences afterwards
};

Loaded LoadInto(IStream* stream) {
  test_support::AnimatedScene host;
  FUZZ_CHECK(host.Animate());
  ComPtr<ISequenceStore> store = host.SequenceStore();
  FUZZ_CHECK(store);
  Loaded loaded;
  loaded.hr = store->LoadSequences(stream);
  HRESULT saved = E_FAIL;
  loaded.animation = fuzz::SavedBytes(host.Extension().get(), &saved);
  FUZZ_CHECK(SUCCEEDED(saved));
  ComPtr<IStream> out = fuzz::StreamOn(nullptr, 0);
  FUZZ_CHECK(SUCCEEDED(store->SaveSequences(out.get())));
  loaded.sequences = fuzz::StreamBytes(out.get());
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseScratchRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes untouched;
  {
    test_support::AnimatedScene host;
    FUZZ_CHECK(host.Animate());
    untouched = fuzz::SavedBytes(host.Extension().get());
  }
  const Loaded plain = LoadInto(fuzz::StreamOn(data, size).get());
  const Loaded trickle =
      LoadInto(test_support::WithFaults(fuzz::StreamOn(data, size), {.chunk = 1}).get());
  FUZZ_CHECK(trickle.hr == plain.hr);
  FUZZ_CHECK(trickle.animation == plain.animation);
  const Loaded pipe =
      LoadInto(test_support::WithFaults(fuzz::StreamOn(data, size), {.seekable = false}).get());
  if (FAILED(plain.hr)) {
    FUZZ_CHECK(plain.animation == untouched);
    FUZZ_CHECK(SUCCEEDED(pipe.hr) || pipe.animation == untouched);
    return 0;
  }
  const Loaded again = LoadInto(fuzz::StreamOn(plain.sequences).get());
  FUZZ_CHECK(SUCCEEDED(again.hr));
  FUZZ_CHECK(again.sequences == plain.sequences);
  return 0;
}
