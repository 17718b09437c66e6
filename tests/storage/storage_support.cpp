/*
 * Moves bytes between memory, plain files and structured-storage files for the storage tests.
 * WriteStorageFile builds a whole file out of NewStream and WriteAllBytes and then commits it;
 * OpenForReading and ReadStreamBytes take the way back. Failures are recorded through the test
 * framework, and an ASSERT here returns only from the helper that holds it, not from the calling
 * test.
 */
#include "storage_support.h"

#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace storage_test {

std::u16string Wide(const fs::path& path) { return path.u16string(); }

std::string Utf8(const std::u16string& text) {
  const std::u8string utf8 = fs::path(text).u8string();
  return std::string(utf8.begin(), utf8.end());
}

ByteVector ReadFileBytes(const fs::path& path) {
  // Opening at the end makes tellg the file's size. A file that cannot be opened yields an empty
  // vector, the same as an empty file.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  ByteVector bytes(in ? std::size_t(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  return bytes;
}

void WriteFileBytes(const fs::path& path, const ByteVector& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory iteration has no specified order, so the names are sorted to make comparisons
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteStorageFile(const fs::path& path, const std::vector<NamedBytes>& streams) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(path).c_str(), kSaveMode, 0, storage.put()), S_OK);
  for (const NamedBytes& s : streams) {
    // Each stream is released at the end of its turn, before the storage is committed.
    ComPtr<IStream> stream = NewStream(storage.get(), s.name);
    ASSERT_TRUE(stream);
    WriteAllBytes(stream.get(), s.bytes);
  }
  // kSaveMode is transacted: without this commit the new streams would be dropped when the storage
  // is released.
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
}

ComPtr<IStorage> OpenForReading(const fs::path& path, HRESULT* result) {
  ComPtr<IStorage> storage;
  const HRESULT hr =
      StgOpenStorage(Wide(path).c_str(), nullptr, STGM_TRANSACTED, nullptr, 0, storage.put());
  // A caller that passes `result` judges the code itself, so a test can expect a failed open;
  // otherwise anything but S_OK fails the test.
  if (result) {
    *result = hr;
  } else {
    EXPECT_EQ(hr, S_OK) << path;
  }
  return storage;
}

ComPtr<IStream> NewStream(IStorage* storage, const std::u16string& name) {
  ComPtr<IStream> stream;
  EXPECT_EQ(storage->CreateStream(name.c_str(), kNewStreamMode, 0, 0, stream.put()), S_OK)
      << Utf8(name);
  return stream;
}

void WriteAllBytes(IStream* stream, const ByteVector& bytes) {
  // In pieces of varied size, as a writer of records would.
  std::size_t done = 0;
  // Pieces grow 1, 10, 37, 118 and so on, the last one cut to what is left: 100 bytes go out as 1,
  // 10, 37 and 52. Empty input makes no call at all.
  for (std::size_t piece = 1; done < bytes.size(); piece = piece * 3 + 7) {
    const ULONG n = ULONG(std::min(piece, bytes.size() - done));
    ULONG written = 0;
    ASSERT_EQ(stream->Write(bytes.data() + done, n, &written), S_OK);
    ASSERT_EQ(written, n);
    done += n;
  }
}

ByteVector ReadAllBytes(IStream* stream) { return test_support::StreamBytes(stream); }

ByteVector ReadStreamBytes(IStorage* storage, const std::u16string& name) {
  ComPtr<IStream> stream;
  EXPECT_EQ(storage->OpenStream(name.c_str(), nullptr, kReadStreamMode, 0, stream.put()), S_OK)
      << Utf8(name);
  // A failed open has already been recorded, so it gives empty bytes instead of reading through a
  // null stream.
  return stream ? ReadAllBytes(stream.get()) : ByteVector{};
}

std::vector<Listed> ListElements(IStorage* storage) {
  std::vector<Listed> listed;
  ComPtr<IEnumSTATSTG> elements;
  EXPECT_EQ(storage->EnumElements(0, nullptr, 0, elements.put()), S_OK);
  if (!elements) return listed;
  STATSTG stat{};
  ULONG fetched = 0;
  while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
    // The entry takes its own copy of the name, which must happen before the enumerator's
    // allocation is freed on the next line.
    listed.push_back({stat.pwcsName, stat.type, stat.cbSize.QuadPart});
    CoTaskMemFree(stat.pwcsName);
  }
  return listed;
}

}  // namespace storage_test
