// The registry files under real concurrent processes (the helper program registry_worker):
// two writers at once lose nothing, and a writer killed in the middle of a write leaves
// the hive as it was before or after that write.
//
// Each test repeats 100 times; STRATIX_REGISTRY_STRESS_ITERATIONS sets another count (the
// long run uses 1000).
#include "child_process.h"

#include "obcore/obcore.h"
#include "platform/text.h"
#include "support/test_main.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace registration_test {
namespace {

int Iterations() {
  const char* text = std::getenv("STRATIX_REGISTRY_STRESS_ITERATIONS");
  const int count = text ? std::atoi(text) : 0;
  return count > 0 ? count : 100;
}

int TempFiles() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test_support::ProgramRegistryDir()))
    if (entry.path().filename().string().starts_with(".HKEY_CLASSES_ROOT.reg.tmp-")) ++count;
  return count;
}

TEST(RegistryProcesses, TwoRegisteringAtOnceLoseNoKey) {
  const std::string n = std::to_string(Iterations());
  ChildProcess first({REGISTRY_WORKER, "cycle", "1", n});
  ChildProcess second({REGISTRY_WORKER, "cycle", "2", n});
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  // Both end registered: every class of either is there.
  for (const char* component : {"zephraWorker1", "zephraWorker2"}) {
    for (int i = 0; i < 5; ++i) {
      const std::u16string progId =
          platform::Utf8ToUtf16(std::string(component) + ".Class" + std::to_string(i) + ".1");
      SCOPED_TRACE(platform::Utf16ToUtf8(progId));
      CLSID clsid{};
      ASSERT_EQ(CLSIDFromProgID(progId.c_str(), &clsid), S_OK);
      LPOLESTR back = nullptr;
      ASSERT_EQ(ProgIDFromCLSID(clsid, &back), S_OK);
      EXPECT_EQ(std::u16string(back), progId);
      CoTaskMemFree(back);
    }
  }
}

TEST(RegistryProcesses, TwoCountingAtOnceLoseNoWrite) {
  const int iterations = Iterations();
  const std::string n = std::to_string(iterations);
  ChildProcess first({REGISTRY_WORKER, "values", "1", n});
  ChildProcess second({REGISTRY_WORKER, "values", "2", n});
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  CRegKey key;
  ASSERT_EQ(key.Open(HKEY_CLASSES_ROOT, u"Shared", KEY_READ), ERROR_SUCCESS);
  for (const char16_t* name : {u"Counter1", u"Counter2"}) {
    DWORD value = 0;
    EXPECT_EQ(key.QueryValue(value, name), ERROR_SUCCESS);
    EXPECT_EQ(value, DWORD(iterations));
  }
}

TEST(RegistryProcesses, KilledWriterLeavesTheHiveBeforeOrAfterAWrite) {
  const int kills = std::max(10, Iterations() / 5);
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(2, 60);  // milliseconds: the worker writes every few
  DWORD last = 0;
  int leftBehind = 0;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE(round);
    ChildProcess writer({REGISTRY_WORKER, "write"});
    ASSERT_TRUE(writer.running());
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    writer.Kill();

    CRegKey key;
    const LONG opened = key.Open(HKEY_CLASSES_ROOT, u"Kill", KEY_READ);
    ASSERT_TRUE(opened == ERROR_SUCCESS || opened == ERROR_FILE_NOT_FOUND) << opened;
    DWORD counter = 0, mirror = 0;
    const LONG found = opened == ERROR_SUCCESS ? key.QueryValue(counter, u"Counter") : opened;
    if (found == ERROR_FILE_NOT_FOUND && last == 0) continue;  // killed before its first write
    ASSERT_EQ(found, ERROR_SUCCESS);
    ASSERT_EQ(key.QueryValue(mirror, u"Mirror"), ERROR_SUCCESS);
    EXPECT_EQ(mirror, counter);  // one write, whole
    ULONG chars = 0;
    ASSERT_EQ(key.QueryStringValue(u"Payload", nullptr, &chars), ERROR_SUCCESS);
    std::u16string payload(chars, u'\0');
    ASSERT_EQ(key.QueryStringValue(u"Payload", payload.data(), &chars), ERROR_SUCCESS);
    EXPECT_TRUE(payload.starts_with(platform::Utf8ToUtf16(std::to_string(counter) + ";")));
    EXPECT_GE(counter, last);  // a finished write is never undone
    last = counter;
    if (TempFiles() > 0) ++leftBehind;
  }
  // The next write removes what killed writers left beside the hive.
  CRegKey key;
  ASSERT_EQ(key.Create(HKEY_CLASSES_ROOT, u"AfterTheKills"), ERROR_SUCCESS);
  ASSERT_EQ(key.SetValue(DWORD(1), u"Done"), ERROR_SUCCESS);
  EXPECT_EQ(TempFiles(), 0);
  RecordProperty("KillsThatLeftATempFile", leftBehind);
  std::printf("%d of %d kills left a temp file beside the hive; the last write was %u\n",
              leftBehind, kills, unsigned(last));
}

}  // namespace
}  // namespace registration_test
