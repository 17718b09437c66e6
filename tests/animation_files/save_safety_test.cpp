// Saving never damages what was there: a save whose writing fails part-way (a file size
// limit, a full disk) and a save or load without permission leave the previous file as it
// was, nothing beside it, and the scene as it was; the caller learns the storage's own code
// from the error object.
#include "animation_files_support.h"
#include "support/error_info.h"
#include "support/write_failures.h"

#include <algorithm>
#include <cstdio>
#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace animation_files_test {
namespace {

class SaveSafety : public AnimatedHostTest {
 protected:
  void SetUp() override {
    AnimatedHostTest::SetUp();
    empty.emplace();
  }
  void TearDown() override {
    empty.reset();
    AnimatedHostTest::TearDown();
  }

  std::optional<Host> empty;  // a host without tracks: a small file
};

TEST_F(SaveSafety, WritesThatFailLeaveThePreviousFile) {
  for (LONG version : {kCurrentVersion, kLegacyVersion}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(Save(host->scene(), File("probe.stx"), version), S_OK);
    const std::size_t size = FileBytes(File("probe.stx")).size();
    fs::remove(File("probe.stx"));
    ASSERT_EQ(Save(empty->scene(), File("kept.stx"), kCurrentVersion), S_OK);
    const ByteVector before = FileBytes(File("kept.stx"));
    // Each limit stops the writer at another place: the header, the directory, the data.
    for (rlim_t limit : {rlim_t(0), rlim_t(600), rlim_t(size / 2), rlim_t(size - 1)}) {
      SCOPED_TRACE(limit);
      test_support::FileSizeLimit limited(limit);
      ASSERT_TRUE(limited.ok());
      EXPECT_EQ(Save(host->scene(), File("kept.stx"), version), E_FAIL);
    }
    EXPECT_TRUE(FileBytes(File("kept.stx")) == before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.stx"});
    ASSERT_EQ(Save(host->scene(), File("kept.stx"), version), S_OK);
    EXPECT_EQ(StreamsOf(File("kept.stx")), ExpectedStreams(*host, version));
  }
}

TEST_F(SaveSafety, AFullDiskLeavesThePreviousFile) {
  // A tmpfs in a mount namespace of a child process; needs the right to mount.
  const fs::path disk = File("small");
  fs::create_directory(disk);
  const int status = test_support::InChild([&] {
    if (!test_support::MountSmallTmpfs(disk, "64k")) return test_support::kChildSkipped;
    const fs::path target = disk / "kept.stx";
    if (Save(empty->scene(), target, kCurrentVersion) != S_OK) return 1;
    const ByteVector before = FileBytes(target);
    // The rest of the disk is taken.
    {
      std::FILE* filler = std::fopen((disk / "filler").c_str(), "wb");
      if (!filler) return 2;
      const ByteVector block(4096, 0);
      while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
      }
      std::fclose(filler);
    }
    for (LONG version : {kCurrentVersion, kLegacyVersion})
      if (Save(host->scene(), target, version) != E_FAIL) return 3;
    if (FileBytes(target) != before) return 4;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    if (names != std::vector<std::string>{"filler", "kept.stx"}) return 5;
    fs::remove(disk / "filler");
    if (Save(host->scene(), target, kCurrentVersion) != S_OK) return 6;
    if (StreamsOf(target) != ExpectedStreams(*host, kCurrentVersion)) return 7;
    return 0;
  });
  if (status == test_support::kChildSkipped) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(status, 0);
}

TEST_F(SaveSafety, NoPermissionIsTheStoragesAnswer) {
  // Permissions bind root only through another user: a root run drops to nobody in a child.
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  fs::create_directory(File("locked"));
  fs::create_directory(File("open"));
  ASSERT_EQ(Save(host->scene(), File("open") / "readonly.stx", kCurrentVersion), S_OK);
  ASSERT_EQ(Save(host->scene(), File("open") / "secret.stx", kCurrentVersion), S_OK);
  const ByteVector readonly = FileBytes(File("open") / "readonly.stx");
  ASSERT_EQ(chmod((File("open") / "readonly.stx").c_str(), 0444), 0);
  ASSERT_EQ(chmod((File("open") / "secret.stx").c_str(), 0), 0);
  ASSERT_EQ(chmod(File("locked").c_str(), 0555), 0);
  ASSERT_EQ(chmod(File("open").c_str(), 0777), 0);
  const int status = test_support::InChild([&] {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      return test_support::kChildSkipped;
    // (The child is a thread of its own to the library: its environment is a new one.)
    const AnimationState before = StateOf(*empty);
    if (Save(host->scene(), File("locked") / "new.stx", kCurrentVersion) != E_FAIL) return 1;
    if (!fs::is_empty(File("locked"))) return 2;
    if (Save(host->scene(), File("open") / "readonly.stx", kLegacyVersion) != E_FAIL) return 3;
    if (FileBytes(File("open") / "readonly.stx") != readonly) return 4;
    if (Load(empty->scene(), File("open") / "secret.stx") != STG_E_ACCESSDENIED) return 5;
    if (!(StateOf(*empty) == before)) return 6;
    // Reading needs no more than read permission.
    if (Load(empty->scene(), File("open") / "readonly.stx") != S_OK) return 7;
    if (empty->TrackCount() != 3) return 8;
    return 0;
  });
  chmod(File("locked").c_str(), 0755);
  if (status == test_support::kChildSkipped) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(status, 0);
}

// A save that cannot create the file answers E_FAIL; the error object says why, with the
// storage's code (here STG_E_ACCESSDENIED for a folder).
TEST_F(SaveSafety, TheErrorObjectNamesTheStoragesCode) {
  fs::create_directory(File("folder"));
  test_support::TakeThreadError();
  ASSERT_EQ(Save(host->scene(), File("folder"), kCurrentVersion), E_FAIL);
  const test_support::ThreadError error = test_support::TakeThreadError();
  ASSERT_TRUE(error.present);
  EXPECT_EQ(error.guid, IID_IKxAnimationUtilsImplPriv);
  EXPECT_EQ(error.description,
            "SceneAnimationUtils.SaveAnimationFile: file cannot be created (0x80030005)");
  // A load that fails inside the extension names the extension's code.
  WriteCompoundFile(File("cut.stx"), {{"Animation", ByteVector{0x56, 0x53, 0x41, 0x4E}}});
  ASSERT_EQ(Load(empty->scene(), File("cut.stx")), E_FAIL);
  EXPECT_EQ(test_support::TakeThreadError().description,
            "SceneAnimationUtils.LoadAnimationFile: animation failed to load (0x8003001E)");
}

}  // namespace
}  // namespace animation_files_test
