// Compound files, read as StgOpenStorage reads them: the input is a file; the directory is
// walked (EnumElements, Stat, OpenStorage of every storage, OpenStream of every stream and
// all of its bytes read, in steps and from a clone). StgIsStorageFile agrees with a file
// that opens. The top storage's streams are then saved to a new file (StgCreateDocfile,
// Commit), which opens and holds the same streams with the same bytes.
#include "fuzz_support.h"
#include "platform/kernel.h"
#include "platform/storage.h"
#include "support/files.h"
#include "support/scratch_dir.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr DWORD kStreamMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// Streams read at most this far, so that a small file claiming huge streams stays quick.
constexpr uint64_t kReadLimit = 1u << 20;

std::unique_ptr<test_support::ScratchDir>& Folder() {
  static std::unique_ptr<test_support::ScratchDir> folder;
  return folder;
}

using Streams = std::map<std::u16string, fuzz::Bytes>;

fuzz::Bytes ReadStream(IStream* stream, uint64_t size) {
  fuzz::Bytes bytes;
  uint8_t chunk[4096];
  while (bytes.size() < kReadLimit) {
    ULONG read = 0;
    const HRESULT hr = stream->Read(chunk, sizeof chunk, &read);
    if (FAILED(hr) || read == 0) break;
    FUZZ_CHECK(read <= sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  if (bytes.size() < kReadLimit) FUZZ_CHECK(bytes.size() <= size);
  return bytes;
}

void Walk(IStorage* storage, int depth, Streams* top) {
  FUZZ_CHECK(depth <= int(kStorageMaxNesting) + 1);
  STATSTG self{};
  if (SUCCEEDED(storage->Stat(&self, STATFLAG_DEFAULT))) CoTaskMemFree(self.pwcsName);
  ComPtr<IEnumSTATSTG> elements;
  if (FAILED(storage->EnumElements(0, nullptr, 0, elements.put()))) return;
  for (;;) {
    STATSTG element{};
    ULONG fetched = 0;
    if (elements->Next(1, &element, &fetched) != S_OK || fetched != 1) break;
    const std::u16string name = element.pwcsName ? element.pwcsName : u"";
    CoTaskMemFree(element.pwcsName);
    if (element.type == STGTY_STORAGE) {
      ComPtr<IStorage> child;
      if (SUCCEEDED(
              storage->OpenStorage(name.c_str(), nullptr, kStreamMode, nullptr, 0, child.put())))
        Walk(child.get(), depth + 1, nullptr);
    } else if (element.type == STGTY_STREAM) {
      ComPtr<IStream> stream;
      if (FAILED(storage->OpenStream(name.c_str(), nullptr, kStreamMode, 0, stream.put())))
        continue;
      const fuzz::Bytes bytes = ReadStream(stream.get(), element.cbSize.QuadPart);
      ComPtr<IStream> copy;
      if (SUCCEEDED(stream->Clone(copy.put())) && copy) {
        copy->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
        FUZZ_CHECK(ReadStream(copy.get(), element.cbSize.QuadPart) == bytes);
      }
      if (top && bytes.size() == element.cbSize.QuadPart) (*top)[name] = bytes;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Folder() = std::make_unique<test_support::ScratchDir>("stratix-fuzz-storage");
  FUZZ_CHECK(Folder()->ok());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path input = Folder()->path() / "input.stg";
  test_support::WriteFileBytes(input, std::string(reinterpret_cast<const char*>(data), size));
  ComPtr<IStorage> storage;
  const HRESULT opened =
      StgOpenStorage(input.u16string().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                     0, storage.put());
  if (FAILED(opened)) {
    FUZZ_CHECK(!storage);
    return 0;
  }
  FUZZ_CHECK(StgIsStorageFile(input.u16string().c_str()) == S_OK);
  Streams streams;
  Walk(storage.get(), 0, &streams);
  storage = nullptr;

  const fs::path output = Folder()->path() / "output.stg";
  ComPtr<IStorage> copy;
  FUZZ_CHECK(SUCCEEDED(StgCreateDocfile(
      output.u16string().c_str(), STGM_TRANSACTED | STGM_CREATE | STGM_READWRITE, 0, copy.put())));
  Streams kept;
  for (const auto& [name, bytes] : streams) {
    ComPtr<IStream> stream;
    // A name the file held but a new file may not (one with / \ : !) is left out.
    if (FAILED(copy->CreateStream(name.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                  0, 0, stream.put())))
      continue;
    ULONG written = 0;
    FUZZ_CHECK(SUCCEEDED(stream->Write(bytes.data(), ULONG(bytes.size()), &written)));
    FUZZ_CHECK(written == bytes.size());
    kept[name] = bytes;
  }
  FUZZ_CHECK(SUCCEEDED(copy->Commit(STGC_DEFAULT)));
  copy = nullptr;
  ComPtr<IStorage> reread;
  FUZZ_CHECK(
      SUCCEEDED(StgOpenStorage(output.u16string().c_str(), nullptr,
                               STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, reread.put())));
  Streams again;
  Walk(reread.get(), 0, &again);
  FUZZ_CHECK(again == kept);
  return 0;
}
