// Registry writes that the disk cannot hold: a full disk (a small tmpfs in a mount
// namespace of a child process; skipped where nothing can be mounted) and a file size limit
// (writes failing with EFBIG). The write fails, the hive keeps every earlier value and reads
// as before, no temporary file is left, and once there is room again writes succeed. (The
// same for compound-file saves: tests/storage/save_safety_test.cpp.)
#include "kill_plan.h"

#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/registry_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sched.h>
#include <sys/mount.h>

namespace faults_test {
namespace {

namespace fs = std::filesystem;

const std::u16string kKey = u"Software\\Faults\\Full";

bool OnlyTheHive(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != "HKEY_CURRENT_USER.reg") return false;
  return true;
}

// Writes ever larger values until one does not fit; 0 when everything held, else the
// number of the check that failed.
int FillTheRegistry(const fs::path& folder) {
  for (int i = 0; i < 10; ++i)
    if (SetText(kKey, u"Kept" + KillNumber(i), KillBlob(i)) != ERROR_SUCCESS) return 1;
  std::u16string last;
  LONG result = ERROR_SUCCESS;
  for (int step = 1; step < 1000 && result == ERROR_SUCCESS; ++step) {
    const std::u16string text(std::size_t(step) * 4000, char16_t(u'a' + step % 26));
    result = SetText(kKey, u"Big", text);
    if (result == ERROR_SUCCESS) last = text;
  }
  if (result == ERROR_SUCCESS) return 2;  // never full
  if (!OnlyTheHive(folder)) return 3;
  for (int i = 0; i < 10; ++i) {
    std::u16string value;
    if (GetText(kKey, u"Kept" + KillNumber(i), value) != ERROR_SUCCESS || value != KillBlob(i))
      return 4;
  }
  std::u16string big;
  const LONG read = GetText(kKey, u"Big", big);
  if (last.empty() ? read == ERROR_SUCCESS : (read != ERROR_SUCCESS || big != last)) return 5;
  // Room again: the big value goes, and writes succeed.
  if (SetText(kKey, u"Big", u"small") != ERROR_SUCCESS) return 6;
  if (SetText(kKey, u"After", u"written") != ERROR_SUCCESS) return 7;
  return 0;
}

class DiskFull : public test_support::RegistryTest {};

TEST_F(DiskFull, RegistryWritesThatDoNotFitLeaveTheHiveWhole) {
  const fs::path mountPoint = RegistryDir() / "small";
  fs::create_directory(mountPoint);
  const int status = test_support::InChild([&] {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=128k") != 0)
      return test_support::kChildSkipped;
    setenv("STRATIX_REGISTRY_DIR", mountPoint.c_str(), 1);
    return FillTheRegistry(mountPoint);
  });
  if (status == test_support::kChildSkipped) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(status, 0);
}

TEST_F(DiskFull, RegistryWritesBeyondTheFileSizeLimitLeaveTheHiveWhole) {
  const int status = test_support::InChild([&] {
    test_support::FileSizeLimit limit(96 * 1024);
    if (!limit.ok()) return test_support::kChildSkipped;
    return FillTheRegistry(RegistryDir());
  });
  if (status == test_support::kChildSkipped) GTEST_SKIP() << "no file size limit can be set";
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace faults_test
