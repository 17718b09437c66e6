// Saving never damages what was there: a storage released without Commit, a commit that
// fails part-way (a file size limit, a full disk, no permission) leave the previous file as
// it was and no temporary file beside it.
#include "storage_support.h"
#include "support/write_failures.h"

#include "support/child_process.h"
#include "support/file_size_limit.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage_test {
namespace {

using test_support::FileSizeLimit;
using test_support::InChild;
constexpr int kSkipped = test_support::kChildSkipped;

// A save of `bytes` in stream "New" over the file at `path`; the commit's result.
HRESULT SaveOver(const fs::path& path, const ByteVector& bytes) {
  ComPtr<IStorage> storage;
  HRESULT hr = StgCreateDocfile(Wide(path).c_str(), kSaveMode, 0, storage.put());
  if (FAILED(hr)) return hr;
  ComPtr<IStream> stream;
  hr = storage->CreateStream(u"New", kNewStreamMode, 0, 0, stream.put());
  if (SUCCEEDED(hr)) hr = stream->Write(bytes.data(), ULONG(bytes.size()), nullptr);
  return SUCCEEDED(hr) ? storage->Commit(STGC_DEFAULT) : hr;
}

TEST_F(StorageTest, ReleaseWithoutCommitLeavesTheFileAsItWas) {
  WriteStorageFile(File("kept.stg"), {{u"Old", Pattern(3000, 1)}});
  const ByteVector before = ReadFileBytes(File("kept.stg"));
  for (const char* name : {"kept.stg", "never.stg"}) {
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(Wide(File(name)).c_str(), kSaveMode, 0, storage.put()), S_OK);
    WriteAllBytes(NewStream(storage.get(), u"New").get(), Pattern(100000, 2));
  }
  EXPECT_TRUE(ReadFileBytes(File("kept.stg")) == before);
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"kept.stg"}));
}

TEST_F(StorageTest, CommitReplacesTheFileKeepingItsPermissionsAndLinks) {
  WriteStorageFile(File("target.stg"), {{u"Old", Pattern(10, 1)}});
  ASSERT_EQ(chmod(File("target.stg").c_str(), 0640), 0);
  fs::create_symlink("target.stg", File("link.stg"));
  ASSERT_EQ(SaveOver(File("link.stg"), Pattern(20, 2)), S_OK);
  EXPECT_TRUE(fs::is_symlink(File("link.stg")));
  struct stat st {};
  ASSERT_EQ(stat(File("target.stg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ComPtr<IStorage> storage = OpenForReading(File("target.stg"));
  EXPECT_EQ(ListElements(storage.get()), (std::vector<Listed>{{u"New", STGTY_STREAM, 20}}));
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"link.stg", "target.stg"}));
}

TEST_F(StorageTest, FailingWritesLeaveThePreviousFileAndNoTemporaryFile) {
  WriteStorageFile(File("kept.stg"), {{u"Old", Pattern(3000, 1)}});
  const ByteVector before = ReadFileBytes(File("kept.stg"));
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("kept.stg")).c_str(), kSaveMode, 0, storage.put()), S_OK);
  WriteAllBytes(NewStream(storage.get(), u"New").get(), Pattern(1 << 20, 2));
  {
    // Each limit stops the writer at another place: the header, the directory, the data.
    for (rlim_t limit : {rlim_t(0), rlim_t(600), rlim_t(64 * 1024), rlim_t(1 << 20)}) {
      FileSizeLimit limited(limit);
      ASSERT_TRUE(limited.ok());
      EXPECT_EQ(storage->Commit(STGC_DEFAULT), STG_E_MEDIUMFULL) << limit;
    }
  }
  EXPECT_TRUE(ReadFileBytes(File("kept.stg")) == before);
  EXPECT_EQ(FolderEntries(Folder()), (std::vector<std::string>{"kept.stg"}));
  // The storage is still whole: once writes succeed again, so does the commit.
  ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  storage = nullptr;
  storage = OpenForReading(File("kept.stg"));
  EXPECT_TRUE(ReadStreamBytes(storage.get(), u"New") == Pattern(1 << 20, 2));
}

TEST_F(StorageTest, FullDiskLeavesThePreviousFile) {
  // A small tmpfs in a mount namespace of a child process; needs the right to mount.
  const fs::path mountPoint = File("small");
  fs::create_directory(mountPoint);
  const int status = InChild([&] {
    if (!test_support::MountSmallTmpfs(mountPoint, "256k")) return kSkipped;
    const fs::path target = mountPoint / "kept.stg";
    if (SaveOver(target, Pattern(50000, 1)) != S_OK) return 1;
    const ByteVector before = ReadFileBytes(target);
    if (SaveOver(target, Pattern(250000, 2)) != STG_E_MEDIUMFULL)
      return 2;  // old and new do not fit
    if (ReadFileBytes(target) != before) return 3;
    if (FolderEntries(mountPoint) != std::vector<std::string>{"kept.stg"}) return 4;
    if (SaveOver(target, Pattern(100000, 3)) != S_OK) return 5;  // this one does
    return 0;
  });
  if (status == kSkipped) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(status, 0);
}

TEST_F(StorageTest, NoPermissionIsAnErrorNotACrash) {
  // Permissions bind root only through another user: a root run drops to nobody in a child.
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  WriteStorageFile(File("ro.stg"), {{u"a", Pattern(5, 1)}});
  WriteStorageFile(File("secret.stg"), {{u"a", Pattern(5, 1)}});
  fs::create_directory(File("locked"));
  fs::create_directory(File("open"));
  WriteStorageFile(File("open") / "ro.stg", {{u"a", Pattern(5, 1)}});
  ASSERT_EQ(chmod(File("ro.stg").c_str(), 0444), 0);
  ASSERT_EQ(chmod((File("open") / "ro.stg").c_str(), 0444), 0);
  ASSERT_EQ(chmod(File("secret.stg").c_str(), 0), 0);
  ASSERT_EQ(chmod(File("locked").c_str(), 0555), 0);
  ASSERT_EQ(chmod(File("open").c_str(), 0777), 0);
  const int status = InChild([&] {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      return kSkipped;
    ComPtr<IStorage> storage;
    if (StgCreateDocfile(Wide(File("locked") / "new.stg").c_str(), kSaveMode, 0, storage.put()) !=
        STG_E_ACCESSDENIED)
      return 1;
    if (StgCreateDocfile(Wide(File("open") / "ro.stg").c_str(), kSaveMode, 0, storage.put()) !=
        STG_E_ACCESSDENIED)
      return 2;
    if (StgOpenStorage(Wide(File("secret.stg")).c_str(), nullptr, STGM_TRANSACTED, nullptr, 0,
                       storage.put()) != STG_E_ACCESSDENIED)
      return 3;
    if (StgIsStorageFile(Wide(File("secret.stg")).c_str()) != STG_E_ACCESSDENIED) return 4;
    if (StgOpenStorage(Wide(File("ro.stg")).c_str(), nullptr, STGM_TRANSACTED, nullptr, 0,
                       storage.put()) != S_OK)
      return 5;  // reading needs no more than read permission
    // The folder becomes read-only between create and commit.
    const fs::path mine = File("open") / "mine";
    if (mkdir(mine.c_str(), 0755) != 0) return 6;
    if (StgCreateDocfile(Wide(mine / "x.stg").c_str(), kSaveMode, 0, storage.put()) != S_OK)
      return 7;
    if (chmod(mine.c_str(), 0555) != 0) return 8;
    if (storage->Commit(STGC_DEFAULT) != STG_E_ACCESSDENIED) return 9;
    if (!FolderEntries(mine).empty()) return 10;
    storage = nullptr;
    chmod(mine.c_str(), 0755);
    return 0;
  });
  chmod(File("locked").c_str(), 0755);
  if (status == kSkipped) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(status, 0);
}

TEST_F(StorageTest, FolderRemovedBeforeCommit) {
  fs::create_directory(File("gone"));
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(Wide(File("gone") / "x.stg").c_str(), kSaveMode, 0, storage.put()),
            S_OK);
  fs::remove(File("gone"));
  EXPECT_EQ(storage->Commit(STGC_DEFAULT), STG_E_PATHNOTFOUND);
}

}  // namespace
}  // namespace storage_test
