// Animation files whose writing or reading fails part-way, in both layouts. A save that a
// file size limit stops at any byte of the file (EFBIG) answers E_FAIL and leaves the
// previous file as it was, with nothing beside it. A load whose n-th read from the file
// fails (EIO), n over every read a whole load makes, loads whole or fails; when every read
// from the n-th on fails it fails; a failed load leaves the scene's animation and the
// thread's VwAnimationEnvironment as they were. Afterwards nothing of the library is alive.
#include "animation_file_faults.h"
#include "animation_file_test.h"
#include "faults_support.h"
#include "read_failure.h"

#include "support/file_size_limit.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace faults_test {
namespace {

namespace fs = std::filesystem;

class AnimationFileFailure : public AnimationFileTest {};

TEST_P(AnimationFileFailure, ASaveStoppedAtAnyByteLeavesThePreviousFile) {
  const LONG version = GetParam();
  // A small animation in the mini stream, a larger one in sectors of its own.
  for (uint64_t extraTracks : {0, 12}) {
    SCOPED_TRACE(testing::Message() << extraTracks << " more tracks");
    uint64_t size = 0;
    Streams written;
    {
      test_support::AnimatedScene host;
      ASSERT_TRUE(AnimateWithMoreTracks(host, extraTracks));
      ASSERT_EQ(SaveAnimationFile(host.scene(), File("probe.stx"), version), S_OK);
      size = fs::file_size(File("probe.stx"));
      ASSERT_EQ(ReadCompoundFile(File("probe.stx"), written), S_OK);
      fs::remove(File("probe.stx"));
      test_support::AnimatedScene still;
      ASSERT_EQ(SaveAnimationFile(still.scene(), File("kept.stx"), kCurrentLayout), S_OK);
    }
    const std::string before = test_support::ReadFileBytes(File("kept.stx"));
    ASSERT_TRUE(LibraryIdle());
    for (uint64_t n : SweepPoints(size)) {
      const rlim_t limit = rlim_t(n - 1);  // the n-th byte cannot be written
      {
        test_support::AnimatedScene host;
        ASSERT_TRUE(AnimateWithMoreTracks(host, extraTracks));
        HRESULT hr = S_OK;
        {
          test_support::FileSizeLimit limited(limit);
          ASSERT_TRUE(limited.ok());
          hr = SaveAnimationFile(host.scene(), File("kept.stx"), version);
        }
        EXPECT_EQ(hr, E_FAIL) << "limit " << limit << " of " << size;
      }
      EXPECT_TRUE(test_support::ReadFileBytes(File("kept.stx")) == before) << "limit " << limit;
      EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.stx"}) << "limit " << limit;
      EXPECT_TRUE(LibraryIdle()) << "limit " << limit;
    }
    {
      test_support::AnimatedScene host;
      ASSERT_TRUE(AnimateWithMoreTracks(host, extraTracks));
      test_support::FileSizeLimit limited{rlim_t(size)};
      ASSERT_EQ(SaveAnimationFile(host.scene(), File("kept.stx"), version), S_OK);
    }
    Streams now;
    ASSERT_EQ(ReadCompoundFile(File("kept.stx"), now), S_OK);
    EXPECT_TRUE(now == written);
    EXPECT_TRUE(LibraryIdle());
  }
}

// A small animation lies in the file's mini stream, read whole at once; a larger one in
// sectors of its own, read a few bytes at a time through the storage's blocks of the file.
TEST_P(AnimationFileFailure, AReadThatFailsLeavesTheSceneOrTheLoadIsWhole) {
  const LONG version = GetParam();
  for (uint64_t extraTracks : {0, 12}) {
    SCOPED_TRACE(testing::Message() << extraTracks << " more tracks");
    {
      test_support::AnimatedScene host;
      ASSERT_TRUE(AnimateWithMoreTracks(host, extraTracks));
      ASSERT_EQ(SaveAnimationFile(host.scene(), File("saved.stx"), version), S_OK);
    }
    Streams streams;
    ASSERT_EQ(ReadCompoundFile(File("saved.stx"), streams), S_OK);
    std::size_t largest = 0;
    for (const auto& [name, bytes] : streams) largest = std::max(largest, bytes.size());
    ASSERT_EQ(largest >= 4096, extraTracks > 0) << largest;
    Bytes loaded;  // what a whole load leaves
    uint64_t reads = 0;
    {
      test_support::AnimatedScene target;
      ASSERT_TRUE(GiveGeneration(target, 2));
      ReadFailure counting(0);
      ASSERT_EQ(LoadAnimationFile(target.scene(), File("saved.stx")), S_OK);
      reads = counting.Count();
      loaded = AnimationOf(target).animation;
    }
    ASSERT_GT(reads, 0u);
    ASSERT_TRUE(LibraryIdle());
    for (bool lasting : {false, true}) {
      for (uint64_t n = 1; n <= reads; ++n) {
        SCOPED_TRACE(testing::Message() << "read " << n << " of " << reads
                                        << (lasting ? " and every later one" : ""));
        {
          test_support::AnimatedScene target;
          ASSERT_TRUE(GiveGeneration(target, 2));  // an animation of its own
          const SceneAnimation before = AnimationOf(target);
          HRESULT hr = S_OK;
          {
            ReadFailure failure(n, lasting);
            hr = LoadAnimationFile(target.scene(), File("saved.stx"));
          }
          if (lasting) {
            EXPECT_TRUE(FAILED(hr));
          }
          if (SUCCEEDED(hr)) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_TRUE(AnimationOf(target).animation == loaded);
          } else {
            EXPECT_TRUE(hr == STG_E_READFAULT || hr == E_FAIL) << std::hex << hr;
            EXPECT_TRUE(AnimationOf(target) == before);
          }
        }
        EXPECT_TRUE(LibraryIdle());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AnimationFileFailure,
                         ::testing::Values(kCurrentLayout, kLegacyLayout),
                         [](const auto& info) {
                           return std::string(info.param == kLegacyLayout ? "Legacy" : "Current");
                         });

}  // namespace
}  // namespace faults_test
