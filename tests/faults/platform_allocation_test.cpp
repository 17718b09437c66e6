// Allocation failure at the n-th allocation in the platform's own persistence: a registry
// value written, a hive re-read, a compound file saved and one read back. A write either
// lands whole or leaves the hive file and the value as they were; a read either succeeds
// or reports the lack of memory and the next read succeeds; a failed save leaves the
// previous file; every failure is the documented one (ERROR_OUTOFMEMORY,
// STG_E_INSUFFICIENTMEMORY, E_OUTOFMEMORY).
#include "allocation_failure.h"
#include "faults_support.h"
#include "platform_files.h"

#include "platform/storage.h"
#include "support/files.h"
#include "support/registry_test.h"

#include <gtest/gtest.h>

#include <thread>

namespace faults_test {
namespace {

// Made before any failure window: the test's own arguments allocate nothing inside it.
const std::u16string kKey = u"Software\\Faults", kName = u"Kept";
const std::u16string kOld = u"the value before", kNew = u"the value written \u00e9";

class PlatformUnderAllocationFailure : public test_support::RegistryTest {};

TEST_F(PlatformUnderAllocationFailure, RegistryWritesLandWholeOrNotAtAll) {
  ASSERT_EQ(SetText(kKey, kName, kOld), ERROR_SUCCESS);
  uint64_t total = 0;
  {
    AllocationFailure counting(0);
    SetText(kKey, kName, kNew);
    total = counting.Count();
  }
  for (uint64_t n : SweepPoints(total)) {
    ASSERT_EQ(SetText(kKey, kName, kOld), ERROR_SUCCESS);
    const std::string before = test_support::ReadFileBytes(HiveFile("HKEY_CURRENT_USER.reg"));
    LONG result = ERROR_SUCCESS;
    {
      AllocationFailure failure(n);
      result = SetText(kKey, kName, kNew);
    }
    EXPECT_TRUE(result == ERROR_SUCCESS || result == ERROR_OUTOFMEMORY) << n << ": " << result;
    std::u16string now;
    ASSERT_EQ(GetText(kKey, kName, now), ERROR_SUCCESS) << n;
    EXPECT_EQ(now, result == ERROR_SUCCESS ? kNew : kOld) << n;
    if (result != ERROR_SUCCESS)
      EXPECT_EQ(test_support::ReadFileBytes(HiveFile("HKEY_CURRENT_USER.reg")), before) << n;
  }
}

TEST_F(PlatformUnderAllocationFailure, AHiveReadThatRunsOutOfMemoryIsReadAgainNextTime) {
  ASSERT_EQ(SetText(kKey, kName, kOld), ERROR_SUCCESS);
  const std::filesystem::path hive = HiveFile("HKEY_CURRENT_USER.reg");
  const std::string text = test_support::ReadFileBytes(hive);
  // Each rewrite gives the file another stamp, so the registry reads it anew.
  auto rewrite = [&] {
    std::filesystem::remove(hive);
    test_support::WriteFileBytes(hive, text);
  };
  uint64_t total = 0;
  {
    rewrite();
    std::u16string value;
    AllocationFailure counting(0);
    GetText(kKey, kName, value);
    total = counting.Count();
  }
  for (uint64_t n : SweepPoints(total)) {
    rewrite();
    std::u16string value;
    LONG result = ERROR_SUCCESS;
    {
      AllocationFailure failure(n);
      result = GetText(kKey, kName, value);
    }
    EXPECT_TRUE(result == ERROR_SUCCESS || result == ERROR_OUTOFMEMORY) << n << ": " << result;
    if (result == ERROR_SUCCESS) EXPECT_EQ(value, kOld) << n;
    value.clear();
    EXPECT_EQ(GetText(kKey, kName, value), ERROR_SUCCESS) << n;
    EXPECT_EQ(value, kOld) << n;
  }
}

bool MemoryFailure(HRESULT hr) { return hr == STG_E_INSUFFICIENTMEMORY || hr == E_OUTOFMEMORY; }

TEST_F(PlatformUnderAllocationFailure, CompoundFileSavesLeaveThePreviousFile) {
  const std::filesystem::path file = RegistryDir() / "saved.stg";
  const Streams old{{u"Old", Pattern(3000, 1)}};
  const Streams written{{u"Mini", Pattern(100, 2)}, {u"Large", Pattern(20000, 3)}};
  ASSERT_EQ(SaveCompoundFile(file, old), S_OK);
  uint64_t total = 0;
  {
    AllocationFailure counting(0);
    SaveCompoundFile(file, written);
    total = counting.Count();
  }
  for (uint64_t n : SweepPoints(total)) {
    ASSERT_EQ(SaveCompoundFile(file, old), S_OK);
    HRESULT hr = S_OK;
    {
      AllocationFailure failure(n);
      hr = SaveCompoundFile(file, written);
    }
    EXPECT_TRUE(hr == S_OK || MemoryFailure(hr)) << n << ": " << std::hex << hr;
    Streams now;
    ASSERT_EQ(ReadCompoundFile(file, now), S_OK) << n;
    EXPECT_TRUE(now == (hr == S_OK ? written : old)) << n;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(RegistryDir()),
                            std::filesystem::directory_iterator()),
              1 + std::filesystem::exists(HiveFile("HKEY_CURRENT_USER.reg")))
        << "a temporary file is left, allocation " << n;
  }
}

TEST_F(PlatformUnderAllocationFailure, CompoundFileReadsFailOrReadWhole) {
  const std::filesystem::path file = RegistryDir() / "read.stg";
  const Streams streams{{u"Mini", Pattern(100, 4)}, {u"Large", Pattern(20000, 5)}};
  ASSERT_EQ(SaveCompoundFile(file, streams), S_OK);
  uint64_t total = 0;
  {
    Streams read;
    AllocationFailure counting(0);
    ReadCompoundFile(file, read);
    total = counting.Count();
  }
  for (uint64_t n : SweepPoints(total)) {
    Streams read;
    HRESULT hr = S_OK;
    {
      AllocationFailure failure(n);
      hr = ReadCompoundFile(file, read);
    }
    EXPECT_TRUE(hr == S_OK || MemoryFailure(hr)) << n << ": " << std::hex << hr;
    if (hr == S_OK) EXPECT_TRUE(read == streams) << n;
  }
}

}  // namespace
}  // namespace faults_test
