// A stream that fails at the n-th Read or the n-th Write, for every Load and Save of every
// persistent class, n swept over all the calls a whole load or save makes: the stream's
// error comes back unchanged, and a failed load leaves the object as it was (it saves what
// it saved before), a failed save leaves it as it was too.
#include "faults_support.h"

#include "support/registry_test.h"
#include "support/stream_doubles.h"

#include <gtest/gtest.h>

namespace faults_test {
namespace {

constexpr HRESULT kReadFailure = STG_E_ACCESSDENIED;
constexpr HRESULT kWriteFailure = STG_E_WRITEFAULT;

class StreamFailure : public test_support::RegistryTest,
                      public ::testing::WithParamInterface<PersistentClass> {
 protected:
  // What the filled object saves.
  ByteVector FilledBytes() {
    ComPtr<IPersistStream> filled = GetParam().filled();
    EXPECT_TRUE(filled);
    if (!filled) return {};
    HRESULT hr = E_FAIL;
    ByteVector bytes = SavedBytes(filled.get(), &hr);
    EXPECT_EQ(hr, S_OK);
    return bytes;
  }
};

TEST_P(StreamFailure, EachFailingReadIsReturnedAndLeavesTheObjectAsItWas) {
  const ByteVector bytes = FilledBytes();
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LibraryIdle());
  uint64_t reads = 0;
  {
    ComPtr<IPersistStream> target = GetParam().fresh();
    ASSERT_TRUE(target);
    auto stream = test_support::WithFaults(test_support::MemoryStream(bytes), {});
    ASSERT_EQ(target->Load(stream.get()), S_OK);
    reads = stream->Reads();
  }
  ASSERT_TRUE(LibraryIdle());
  for (uint64_t n : SweepPoints(reads)) {
    ComPtr<IPersistStream> target = GetParam().fresh();
    ASSERT_TRUE(target);
    const ByteVector before = SavedBytes(target.get());
    auto stream = test_support::WithFaults(test_support::MemoryStream(bytes),
                                           {.failRead = n, .readFailure = kReadFailure});
    EXPECT_EQ(target->Load(stream.get()), kReadFailure) << "read " << n << " of " << reads;
    EXPECT_EQ(SavedBytes(target.get()), before) << "read " << n << " of " << reads;
    target = nullptr;
    EXPECT_TRUE(LibraryIdle()) << "read " << n;
  }
}

TEST_P(StreamFailure, EachFailingWriteIsReturnedAndChangesNothing) {
  ComPtr<IPersistStream> filled = GetParam().filled();
  ASSERT_TRUE(filled);
  const ByteVector bytes = SavedBytes(filled.get());
  uint64_t writes = 0;
  {
    auto stream = test_support::WithFaults(test_support::MemoryStream(), {});
    ASSERT_EQ(filled->Save(stream.get(), FALSE), S_OK);
    writes = stream->Writes();
  }
  for (uint64_t n : SweepPoints(writes)) {
    auto stream = test_support::WithFaults(test_support::MemoryStream(),
                                           {.failWrite = n, .writeFailure = kWriteFailure});
    EXPECT_EQ(filled->Save(stream.get(), FALSE), kWriteFailure)
        << "write " << n << " of " << writes;
    EXPECT_EQ(SavedBytes(filled.get()), bytes) << "write " << n;
  }
  filled = nullptr;
  EXPECT_TRUE(LibraryIdle());
}

INSTANTIATE_TEST_SUITE_P(Classes, StreamFailure, ::testing::ValuesIn(PersistentClasses()),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace faults_test
