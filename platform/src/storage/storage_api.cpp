// StgCreateDocfile, StgOpenStorage and StgIsStorageFile.
#include "platform/storage.h"

#include "storage/cfb_header.h"
#include "storage/compound_file_reader.h"
#include "storage/file_io.h"
#include "storage/file_replacement.h"
#include "storage/guarded_call.h"
#include "storage/memory_stream_data.h"
#include "storage/storage_modes.h"
#include "storage/storage_object.h"
#include "storage/storage_path.h"

#include <vector>

using namespace platform::storage;

namespace {

constexpr char16_t kConvertedStream[] = u"CONTENTS";

// The document starts read-only and may not replace a file; StgCreateDocfile sets both flags from
// the mode afterwards. The root's type is set here because an Element is a stream by default.
std::shared_ptr<Document> NewDocument(const OLECHAR* path, std::string fileSystemPath) {
  auto document = std::make_shared<Document>();
  document->root.type = STGTY_STORAGE;
  document->path = path;
  document->fileSystemPath = std::move(fileSystemPath);
  return document;
}

// The existing file's bytes as the stream "CONTENTS". A missing file is an empty storage when
// the storage may be written (Commit creates the file), STG_E_FILENOTFOUND otherwise.
HRESULT Convert(Document& document) {
  UniqueFd fd;
  uint64_t size = 0;
  HRESULT hr = OpenRegularFile(document.fileSystemPath, &fd, &size);
  if (hr == STG_E_FILENOTFOUND && document.writable) return S_OK;
  if (FAILED(hr)) return hr;
  // Checked before the vector is allocated, since the whole file is copied into memory.
  if (size > kStorageMaxStreamSize) return STG_E_MEDIUMFULL;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  hr = ReadExactAt(fd.Get(), 0, bytes.data(), bytes.size());
  if (FAILED(hr)) return hr;
  auto contents = std::make_unique<Element>();
  contents->name = kConvertedStream;
  // The bytes no longer depend on the descriptor, which closes on return, so a later Commit can
  // replace the file they came from.
  contents->data = std::make_shared<MemoryStreamData>(std::move(bytes));
  document.root.children.emplace(NameKey(contents->name), std::move(contents));
  // A success code other than S_OK, so the caller must test it with FAILED.
  return STG_S_CONVERTED;
}

}  // namespace

// Checks the arguments, builds the document in memory and hands out its root. Nothing is written
// here; the new content goes to the path on Commit.
HRESULT StgCreateDocfile(const OLECHAR* path, DWORD mode, DWORD reserved, IStorage** storage) {
  return GuardedCall([&] {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved) return STG_E_INVALIDPARAMETER;
    HRESULT hr = CheckCreateMode(mode);
    if (FAILED(hr)) return hr;
    std::string fileSystemPath;
    hr = PathToFileSystem(path, &fileSystemPath);
    if (FAILED(hr)) return hr;
    auto document = NewDocument(path, std::move(fileSystemPath));
    document->writable = CanWrite(mode);
    // Convert counts as leave to replace, since its Commit puts the new storage where the source
    // file was.
    document->mayReplace = (mode & (STGM_CREATE | STGM_CONVERT)) != 0;
    // Kept apart from hr so that STG_S_CONVERTED survives the later calls and reaches the caller.
    HRESULT result = S_OK;
    if (mode & STGM_CONVERT) {
      result = Convert(*document);
      if (FAILED(result)) return result;
    }
    if (document->writable) {
      // Asked before the storage is handed out, so a path that may not be replaced is refused by
      // this call.
      hr = CheckReplaceable(document->fileSystemPath, document->mayReplace);
      if (FAILED(hr)) return hr;
    }
    hr = CreateRootStorage(document, mode, storage);
    return FAILED(hr) ? hr : result;
  });
}

// Opens for reading: CheckOpenMode refuses write access and the document keeps writable false, so
// Commit and changes to its elements are denied.
HRESULT StgOpenStorage(const OLECHAR* path, IStorage* priority, DWORD mode, SNB exclude,
                       DWORD reserved, IStorage** storage) {
  return GuardedCall([&] {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (priority || exclude || reserved) return STG_E_INVALIDPARAMETER;
    HRESULT hr = CheckOpenMode(mode);
    if (FAILED(hr)) return hr;
    std::string fileSystemPath;
    hr = PathToFileSystem(path, &fileSystemPath);
    if (FAILED(hr)) return hr;
    UniqueFd fd;
    uint64_t size = 0;
    hr = OpenRegularFile(fileSystemPath, &fd, &size);
    if (FAILED(hr)) return hr;
    auto document = NewDocument(path, std::move(fileSystemPath));
    // The descriptor is handed over to the reader, and the tree is filled directly into the
    // document's root.
    hr = ReadCompoundFile(std::move(fd), size, &document->root);
    if (FAILED(hr)) return hr;
    return CreateRootStorage(document, mode, storage);
  });
}

HRESULT StgIsStorageFile(const OLECHAR* path) {
  return GuardedCall([&] {
    std::string fileSystemPath;
    HRESULT hr = PathToFileSystem(path, &fileSystemPath);
    if (FAILED(hr)) return hr;
    UniqueFd fd;
    uint64_t size = 0;
    hr = OpenRegularFile(fileSystemPath, &fd, &size);
    if (FAILED(hr)) return hr;
    uint8_t start[8] = {};
    // A file shorter than the signature is read just as far as it goes, so a 3-byte file is not a
    // read fault; HasSignature is told the shorter count.
    const std::size_t count = size < sizeof start ? std::size_t(size) : sizeof start;
    hr = ReadExactAt(fd.Get(), 0, start, count);
    if (FAILED(hr)) return hr;
    // S_FALSE is also a success code: callers must compare with S_OK, not use SUCCEEDED.
    return HasSignature(start, count) ? S_OK : S_FALSE;
  });
}
