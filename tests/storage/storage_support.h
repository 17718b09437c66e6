// What the structured-storage tests share: files and storages in a scratch folder, stream
// bytes, listings; programs run (support/programs.h).
#pragma once

#include "platform/storage.h"
#include "support/byte_pattern.h"
#include "support/programs.h"
#include "support/scratch_dir.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace storage_test {

using test_support::ByteVector;
namespace fs = std::filesystem;

// The mode the animation files are saved with, and their streams created with.
inline constexpr DWORD kSaveMode =
    STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
inline constexpr DWORD kNewStreamMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
inline constexpr DWORD kReadStreamMode = STGM_SHARE_EXCLUSIVE | STGM_READ;

// A scratch folder of its own for each test.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
  fs::path File(const std::string& name) const { return scratch_.path() / name; }
  const fs::path& Folder() const { return scratch_.path(); }

 private:
  test_support::ScratchDir scratch_{"stratix-storage"};
};

std::u16string Wide(const fs::path& path);

// Deterministic bytes that differ with `seed`.
using test_support::Pattern;

ByteVector ReadFileBytes(const fs::path& path);
void WriteFileBytes(const fs::path& path, const ByteVector& bytes);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const fs::path& folder);

struct NamedBytes {
  std::u16string name;
  ByteVector bytes;
};

// Creates, fills and commits a storage holding the streams; ASSERT-style failures.
void WriteStorageFile(const fs::path& path, const std::vector<NamedBytes>& streams);

ComPtr<IStorage> OpenForReading(const fs::path& path, HRESULT* result = nullptr);
ComPtr<IStream> NewStream(IStorage* storage, const std::u16string& name);
void WriteAllBytes(IStream* stream, const ByteVector& bytes);
// The whole stream from its start.
ByteVector ReadAllBytes(IStream* stream);
ByteVector ReadStreamBytes(IStorage* storage, const std::u16string& name);

struct Listed {
  std::u16string name;
  DWORD type;
  uint64_t size;
  bool operator==(const Listed&) const = default;
};
std::vector<Listed> ListElements(IStorage* storage);

using test_support::ProgramExists;
using test_support::ProgramRun;
using test_support::RunProgram;

std::string Utf8(const std::u16string& text);

}  // namespace storage_test
