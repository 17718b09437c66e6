// The properties every IPersistStream loader of outside bytes keeps, checked on one input:
//   - the input through a stream that hands out one byte per Read loads the same way
//     (result, where the stream is left, what the object then saves);
//   - through a stream that can neither seek nor tell its size, no crash, and a load that
//     succeeds leaves the same state;
//   - a failed load leaves the object as it was: it saves what a fresh object saves;
//   - what a loaded object saves loads into a fresh object and saves the same bytes again;
//   - with `exact`, what it saves is the very bytes it read.
#pragma once

#include "fuzz_support.h"
#include "support/stream_doubles.h"

namespace fuzz {

struct Outcome {
  HRESULT load = E_FAIL;
  uint64_t position = 0;
  Bytes saved;
};

// Loads a fresh object from the stream and saves it.
template <class Make>
Outcome LoadThenSave(Make& make, IStream* stream, IStream* positionOf) {
  ComPtr<IUnknown> object = make();
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object.get());
  FUZZ_CHECK(persist);
  Outcome outcome;
  outcome.load = persist->Load(stream);
  if (positionOf) outcome.position = StreamPosition(positionOf);
  HRESULT saved = E_FAIL;
  outcome.saved = SavedBytes(object.get(), &saved);
  FUZZ_CHECK(SUCCEEDED(saved));
  return outcome;
}

struct PersistOptions {
  bool exact = false;
};

// make() returns a fresh object (IUnknown) each time it is called.
template <class Make>
void CheckPersistence(Make make, const uint8_t* data, std::size_t size,
                      const PersistOptions& options = {}) {
  const Bytes fresh = SavedBytes(make().get());

  ComPtr<IStream> plainStream = StreamOn(data, size);
  const Outcome plain = LoadThenSave(make, plainStream.get(), plainStream.get());

  ComPtr<IStream> trickleInner = StreamOn(data, size);
  const Outcome trickle = LoadThenSave(
      make, test_support::WithFaults(trickleInner, {.chunk = 1}).get(), trickleInner.get());
  FUZZ_CHECK(trickle.load == plain.load);
  FUZZ_CHECK(trickle.position == plain.position);
  FUZZ_CHECK(trickle.saved == plain.saved);

  const Outcome pipe = LoadThenSave(
      make, test_support::WithFaults(StreamOn(data, size), {.seekable = false}).get(), nullptr);
  if (SUCCEEDED(pipe.load) && SUCCEEDED(plain.load)) FUZZ_CHECK(pipe.saved == plain.saved);

  if (FAILED(plain.load)) {
    FUZZ_CHECK(plain.saved == fresh);
    FUZZ_CHECK(pipe.saved == fresh || SUCCEEDED(pipe.load));
    return;
  }
  if (options.exact) FUZZ_CHECK(plain.saved == Bytes(data, data + plain.position));
  ComPtr<IStream> againStream = StreamOn(plain.saved);
  const Outcome again = LoadThenSave(make, againStream.get(), againStream.get());
  FUZZ_CHECK(SUCCEEDED(again.load));
  FUZZ_CHECK(again.position == plain.saved.size());
  FUZZ_CHECK(again.saved == plain.saved);
}

}  // namespace fuzz
