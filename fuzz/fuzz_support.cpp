/*
 * Wraps in-memory COM streams in checks that abort the process, so a broken step ends the run
 * instead of returning an error. SavedBytes builds on the others: it saves an object into an empty
 * stream from StreamOn, then has StreamBytes rewind that stream and read it whole.
 */
#include "fuzz_support.h"

#include "platform/kernel.h"
#include "platform/memstream.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz: property broken at %s:%d: %s\n", file, line, what);
  std::abort();
}

ComPtr<IStream> StreamOn(const uint8_t* data, std::size_t size) {
  ComPtr<IStream> stream;
  FUZZ_CHECK(SUCCEEDED(CreateMemoryStreamOnBytes(data, size, stream.put())) && stream);
  return stream;
}

Bytes StreamBytes(IStream* stream) {
  STATSTG stat{};
  FUZZ_CHECK(SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)));
  // STATFLAG_NONAME leaves the name null, which CoTaskMemFree accepts.
  CoTaskMemFree(stat.pwcsName);
  Bytes bytes(stat.cbSize.QuadPart);
  FUZZ_CHECK(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr)));
  ULONG read = 0;
  // An empty stream skips Read, and `read` stays 0, so the size check below still holds.
  if (!bytes.empty()) FUZZ_CHECK(SUCCEEDED(stream->Read(bytes.data(), ULONG(bytes.size()), &read)));
  FUZZ_CHECK(read == bytes.size());
  return bytes;
}

uint64_t StreamPosition(IStream* stream) {
  ULARGE_INTEGER position{};
  FUZZ_CHECK(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position)));
  return position.QuadPart;
}

Bytes SavedBytes(IUnknown* object, HRESULT* hr) {
  ComPtr<IPersistStream> persist = com_query<IPersistStream>(object);
  FUZZ_CHECK(persist);
  ComPtr<IStream> stream = StreamOn(nullptr, 0);
  const HRESULT saved = persist->Save(stream.get(), TRUE);
  // A failed Save does not abort here; a caller that passes no `hr` simply gets whatever was
  // written.
  if (hr) *hr = saved;
  return StreamBytes(stream.get());
}

std::u16string Utf16Of(const uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
  return text;
}

void UseScratchRegistry() {
  // Lives as long as the run; removed at exit.
  static std::unique_ptr<test_support::ScratchRegistry> registry =
      std::make_unique<test_support::ScratchRegistry>("stratix-fuzz-registry");
  // Later calls find the same static directory and only test it again.
  FUZZ_CHECK(registry->ok());
}

}  // namespace fuzz
