// Batches: many changes, one durable write; other threads wait; nothing is written early.
#include "platform/registry.h"

#include "platform_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// The generation line's number of a hive file ("" when there is no file).
std::string Generation(const std::string& bytes) {
  const auto start = bytes.find("generation ");
  if (start == std::string::npos) return "";
  // Skips the 11 characters of "generation " and stops before the newline, so "generation 3" gives
  // "3".
  return bytes.substr(start + 11, bytes.find('\n', start) - start - 11);
}

std::u16string Name(int i) {
  const std::string text = "Key" + std::to_string(i);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

TEST_F(RegistryTest, BatchWritesOnceWhenItEnds) {
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Before", u"", u"x"), ERROR_SUCCESS);
  const std::string before = ReadFileBytes(HiveFile());
  // WriteText creates the key and then sets its value. Outside a batch these are two changes and
  // two writes, hence generation 2.
  ASSERT_EQ(Generation(before), "2");

  ASSERT_EQ(RegBeginBatch(), ERROR_SUCCESS);
  // Written one by one, these keys and values would raise the generation by about a hundred. The
  // batch has to raise it by one, from 2 to 3.
  for (int i = 0; i < 50; ++i)
    ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, (u"Batch\\" + Name(i)).c_str(), u"v", u"1"),
              ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"Before"), ERROR_SUCCESS);
  // The batch sees its own changes; the file is untouched.
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Batch\\Key49", u"v"), u"1");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Before", u""), u"error 2");
  EXPECT_EQ(ReadFileBytes(HiveFile()), before);
  EXPECT_EQ(RegEndBatch(), ERROR_SUCCESS);

  const std::string after = ReadFileBytes(HiveFile());
  EXPECT_EQ(Generation(after), "3");
  // The file stores a backslash in a key path doubled, and the literal doubles each of those
  // again.
  EXPECT_NE(after.find("Batch\\\\Key49"), std::string::npos);
  EXPECT_EQ(after.find("Before"), std::string::npos);
}

TEST_F(RegistryTest, NestedBatchesWriteWhenTheOutermostEnds) {
  platform::RegistryBatch outer;
  {
    platform::RegistryBatch inner;
    ASSERT_EQ(WriteText(HKEY_CURRENT_USER, u"Nested", u"v", u"1"), ERROR_SUCCESS);
    // Success here says that the inner level ended, not that anything is on disk: the file is
    // still absent below.
    EXPECT_EQ(inner.Commit(), ERROR_SUCCESS);
    // The inner batch has already ended. A second Commit must not close the outer one, whose own
    // Commit still succeeds later.
    EXPECT_EQ(inner.Commit(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_FALSE(std::filesystem::exists(HiveFile("HKEY_CURRENT_USER.reg")));
  EXPECT_EQ(outer.Commit(), ERROR_SUCCESS);
  // Creating the key and setting its value count as one generation inside the batch.
  EXPECT_EQ(Generation(ReadFileBytes(HiveFile("HKEY_CURRENT_USER.reg"))), "1");
  EXPECT_FALSE(std::filesystem::exists(HiveFile("HKEY_CLASSES_ROOT.reg")));  // unchanged
}

TEST_F(RegistryTest, BatchThatChangesNothingWritesNothing) {
  // This directory does not exist, so it would appear if the batch wrote anything at its end.
  // Reads and a failed delete do not count as changes.
  const std::filesystem::path fresh = RegistryDir() / "fresh";
  setenv("STRATIX_REGISTRY_DIR", fresh.c_str(), 1);
  ASSERT_EQ(RegBeginBatch(), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Nothing", u""), u"error 2");
  EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"Nothing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegEndBatch(), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST_F(RegistryTest, BatchKeepsTheDirectoryItBeganIn) {
  ASSERT_EQ(RegBeginBatch(), ERROR_SUCCESS);
  // The batch holds on to the directory that was set when it began, so this switch must not
  // redirect its write.
  setenv("STRATIX_REGISTRY_DIR", (RegistryDir() / "elsewhere").c_str(), 1);
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Here", u"", u"x"), ERROR_SUCCESS);
  ASSERT_EQ(RegEndBatch(), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(RegistryDir() / "elsewhere"));
  // Outside a batch the variable counts again, so it has to point back before the value can be
  // read.
  setenv("STRATIX_REGISTRY_DIR", RegistryDir().c_str(), 1);
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Here", u""), u"x");
}

TEST_F(RegistryTest, EndingABatchThatIsNotOpenIsRefused) {
  EXPECT_EQ(RegEndBatch(), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(RegBeginBatch(), ERROR_SUCCESS);
  // Starts as success so that the check below passes only if the thread stored the error.
  LONG fromOtherThread = ERROR_SUCCESS;
  // A batch belongs to the thread that began it. The call from another thread has to be refused at
  // once: if it waited for the batch, join() would never return.
  std::thread([&] { fromOtherThread = RegEndBatch(); }).join();
  EXPECT_EQ(fromOtherThread, ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEndBatch(), ERROR_SUCCESS);
}

// Another thread's call waits for the batch, then sees all of it.
TEST_F(RegistryTest, OtherThreadsWaitForTheBatch) {
  ASSERT_EQ(RegBeginBatch(), ERROR_SUCCESS);
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Pending", u"", u"x"), ERROR_SUCCESS);
  std::atomic<bool> done{false};
  std::u16string seen;
  std::thread reader([&] {
    seen = ReadText(HKEY_CLASSES_ROOT, u"Pending", u"");
    done = true;
  });
  // Gives the reader time to reach its call. A slow reader cannot make the check fail; it fails
  // only if the read finished during the batch.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);
  // Replaces "x" while the reader waits, so seeing "y" proves it got the final state and not one
  // from the middle.
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Pending", u"", u"y"), ERROR_SUCCESS);
  EXPECT_EQ(RegEndBatch(), ERROR_SUCCESS);
  reader.join();
  EXPECT_EQ(seen, u"y");
}

TEST_F(RegistryTest, DeleteTreeRemovesAKeyWithEverythingBelow) {
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Tree\\a\\b\\c", u"v", u"1"), ERROR_SUCCESS);
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Tree\\d", u"", u"2"), ERROR_SUCCESS);
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Tree", u"top", u"3"), ERROR_SUCCESS);
  // Shares its first letters with "Tree", so a delete that compared plain text prefixes would take
  // it too.
  ASSERT_EQ(WriteText(HKEY_CLASSES_ROOT, u"Treehouse", u"", u"stays"), ERROR_SUCCESS);
  const std::string generation = Generation(ReadFileBytes(HiveFile()));

  Key tree;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Tree", 0, KEY_ALL_ACCESS, tree.put()), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTreeW(tree.get(), u"a"), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Tree\\a", u""), u"error 2");
  EXPECT_EQ(RegDeleteTreeW(tree.get(), nullptr), ERROR_SUCCESS);  // below; the key stays
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Tree", u"top"), u"missing");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Tree\\d", u""), u"error 2");
  EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"TREE"), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Tree", u""), u"error 2");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, u"Treehouse", u""), u"stays");
  // Each of the three successful deletions is one write, however many keys it removed, and the
  // reads add none.
  EXPECT_EQ(std::stoi(Generation(ReadFileBytes(HiveFile()))), std::stoi(generation) + 3);

  EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"Tree"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, nullptr), ERROR_ACCESS_DENIED);
  // The handle is still open, but its key went with the tree, so the call reports that instead of
  // a missing "x".
  EXPECT_EQ(RegDeleteTreeW(tree.get(), u"x"), ERROR_KEY_DELETED);
}
