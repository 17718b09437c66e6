// The hive file under other writers and dead ones: a file replaced within one clock tick,
// temp files left by a writer killed before its rename.
#include "platform/registry.h"

#include "platform_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> DirectoryNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs body in a child process and waits for it; true when it exited with 0.
template <class F>
bool InChild(F&& body) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(body() ? 0 : 1);
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The generation a hive file names.
std::string GenerationLine(const std::string& bytes) {
  const auto start = bytes.find('\n') + 1;
  return bytes.substr(start, bytes.find('\n', start) - start);
}

}  // namespace

TEST_F(RegistryTest, EveryWriteIsOneMoreGeneration) {
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Counted", u"v", u"1"), ERROR_SUCCESS);  // 2 changes
  EXPECT_EQ(ReadFileBytes(HiveFile()).substr(0, 32), "stratix-registry 2\ngeneration 2\n");
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Counted", u"v", u"1"), ERROR_SUCCESS);  // no change
  EXPECT_EQ(GenerationLine(ReadFileBytes(HiveFile())), "generation 2");
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Counted", u"v", u"2"), ERROR_SUCCESS);
  EXPECT_EQ(GenerationLine(ReadFileBytes(HiveFile())), "generation 3");
}

// Another process writes the hive twice within one clock tick, and the file ends up with
// the device, inode, size and time this process read: only its content tells. The test
// makes that happen for certain: it keeps the first file's inode alive, copies the newer
// content into it and sets its time back.
class SameTickReplacement : public RegistryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SameTickReplacement, IsSeenAndNeverUndone) {
  const bool writeNext = GetParam();
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Shared", u"a", u"v1"), ERROR_SUCCESS);
  ASSERT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Shared", u"a"), u"v1");  // cached
  struct stat before {};
  ASSERT_EQ(stat(HiveFile().c_str(), &before), 0);
  const std::filesystem::path kept = RegistryDir() / "kept";
  ASSERT_EQ(link(HiveFile().c_str(), kept.c_str()), 0);

  ASSERT_TRUE(InChild([] {
    return WriteText(HKEY_CLASSES_ROOT, u"Shared", u"a", u"v2") == ERROR_SUCCESS &&
           WriteText(HKEY_CLASSES_ROOT, u"Shared", u"a", u"v3") == ERROR_SUCCESS;
  }));
  const std::string newer = ReadFileBytes(HiveFile());
  ASSERT_EQ(newer.size(), std::size_t(before.st_size));
  {
    const int fd = open(kept.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pwrite(fd, newer.data(), newer.size(), 0), ssize_t(newer.size()));
    close(fd);
  }
  ASSERT_EQ(rename(kept.c_str(), HiveFile().c_str()), 0);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, HiveFile().c_str(), times, 0), 0);
  struct stat after {};
  ASSERT_EQ(stat(HiveFile().c_str(), &after), 0);
  ASSERT_EQ(after.st_ino, before.st_ino);
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  if (writeNext) {
    ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Shared", u"b", u"mine"), ERROR_SUCCESS);
  }
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Shared", u"a"), u"v3");
  EXPECT_TRUE(InChild([] { return ReadText(HKEY_CLASSES_ROOT, u"Shared", u"a") == u"v3"; }));
}

INSTANTIATE_TEST_SUITE_P(Registry, SameTickReplacement, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ThenWrite" : "ThenRead"; });

TEST_F(RegistryTest, TempFilesOfDeadWritersGoWithTheNextWrite) {
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"First", u"", u"x"), ERROR_SUCCESS);
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);  // reaped: the pid names no process now

  const std::string prefix = ".HKEY_CLASSES_ROOT.reg.tmp-";
  const std::vector<std::string> leftovers = {
      prefix + std::to_string(dead) + "-1",
      prefix + std::to_string(dead) + "-7",
      prefix + std::to_string(getpid()) + "-99",  // this process writes none now
  };
  const std::vector<std::string> kept = {
      prefix + "1-3",                                // its writer is alive
      ".HKEY_CURRENT_USER.reg.tmp-" + std::to_string(dead) + "-1",  // the other hive's
      prefix + "not-a-pid",
      "notes.txt",
  };
  for (const auto& name : leftovers) WriteFileBytes(RegistryDir() / name, "stratix-registry 2\ngener");
  for (const auto& name : kept) WriteFileBytes(RegistryDir() / name, "x");

  ASSERT_EQ(ReadText(HKEY_CLASSES_ROOT, u"First", u""), u"x");  // reading removes nothing
  EXPECT_EQ(DirectoryNames(RegistryDir()).size(), 1 + leftovers.size() + kept.size());

  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Second", u"", u"y"), ERROR_SUCCESS);
  std::vector<std::string> expected = kept;
  expected.push_back("HKEY_CLASSES_ROOT.reg");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DirectoryNames(RegistryDir()), expected);
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"First", u""), u"x");
}
