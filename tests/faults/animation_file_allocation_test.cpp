// Allocation failure at the n-th allocation of SaveAnimationFile and LoadAnimationFile, n
// swept over all the allocations of the operation, in both layouts. The operation succeeds
// whole or fails with E_OUTOFMEMORY or E_FAIL (a load may give the storage's own
// STG_E_INSUFFICIENTMEMORY when the file cannot be opened); a failed save leaves the
// previous file as it was and nothing beside it, a save that succeeds wrote the whole
// animation; a failed load leaves the scene's animation and the thread's
// VwAnimationEnvironment as they were; afterwards nothing of the library is alive.
#include "allocation_failure.h"
#include "animation_file_faults.h"
#include "animation_file_test.h"
#include "faults_support.h"

#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace faults_test {
namespace {

namespace fs = std::filesystem;

::testing::AssertionResult Acceptable(HRESULT hr, uint64_t n) {
  if (hr == S_OK || hr == E_OUTOFMEMORY || hr == E_FAIL) return ::testing::AssertionSuccess();
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
  return ::testing::AssertionFailure() << "allocation " << n << ": " << text;
}

class AnimationFileAllocation : public AnimationFileTest {};

// Each with a small animation (in the file's mini stream) and a larger one (in sectors of
// its own, read through the storage's blocks of the file).
constexpr uint64_t kExtraTracks[] = {0, 12};

TEST_P(AnimationFileAllocation, SaveFailsAndLeavesThePreviousFileOrSavesWhole) {
  const LONG version = GetParam();
  for (uint64_t extraTracks : kExtraTracks) {
    SCOPED_TRACE(testing::Message() << extraTracks << " more tracks");
    Streams written;
    uint64_t total = 0;
    {
      test_support::AnimatedScene host;
      ASSERT_TRUE(AnimateWithMoreTracks(host, extraTracks));
      ASSERT_EQ(SaveAnimationFile(host.scene(), File("probe.stx"), version), S_OK);
      ASSERT_EQ(ReadCompoundFile(File("probe.stx"), written), S_OK);
      {
        ComPtr<IKxAnimationUtilsImplPriv> utils = AnimationUtils();
        const BString path = PathText(File("probe.stx"));
        AllocationFailure counting(0);
        utils->SaveAnimationFile(host.scene(), path.get(), version);
        total = counting.Count();
      }
      fs::remove(File("probe.stx"));
      test_support::AnimatedScene still;
      ASSERT_EQ(SaveAnimationFile(still.scene(), File("kept.stx"), kCurrentLayout), S_OK);
    }
    const std::string before = test_support::ReadFileBytes(File("kept.stx"));
    const BString path = PathText(File("kept.stx"));
    ASSERT_TRUE(LibraryIdle());
    for (uint64_t n : SweepPoints(total)) {
      test_support::WriteFileBytes(File("kept.stx"), before);
      HRESULT hr = E_FAIL;
      {
        test_support::AnimatedScene host;
        ASSERT_TRUE(AnimateWithMoreTracks(host, extraTracks));
        ComPtr<IKxAnimationUtilsImplPriv> utils = AnimationUtils();
        {
          AllocationFailure failure(n);
          hr = utils->SaveAnimationFile(host.scene(), path.get(), version);
        }
      }
      EXPECT_TRUE(Acceptable(hr, n));
      EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.stx"}) << "allocation " << n;
      if (SUCCEEDED(hr)) {
        Streams now;
        EXPECT_EQ(ReadCompoundFile(File("kept.stx"), now), S_OK) << n;
        EXPECT_TRUE(now == written) << "allocation " << n;
      } else {
        EXPECT_TRUE(test_support::ReadFileBytes(File("kept.stx")) == before)
            << "allocation " << n;
      }
      EXPECT_TRUE(LibraryIdle()) << "allocation " << n;
    }
  }
}

TEST_P(AnimationFileAllocation, LoadFailsAndLeavesTheSceneOrLoadsWhole) {
  const LONG version = GetParam();
  for (uint64_t extraTracks : kExtraTracks) {
    SCOPED_TRACE(testing::Message() << extraTracks << " more tracks");
    {
      test_support::AnimatedScene host;
      ASSERT_TRUE(AnimateWithMoreTracks(host, extraTracks));
      ASSERT_EQ(SaveAnimationFile(host.scene(), File("saved.stx"), version), S_OK);
    }
    const BString path = PathText(File("saved.stx"));
    Bytes loaded;  // what a whole load leaves
    uint64_t total = 0;
    {
      test_support::AnimatedScene target;
      ASSERT_TRUE(GiveGeneration(target, 2));
      ASSERT_EQ(LoadAnimationFile(target.scene(), File("saved.stx")), S_OK);
      loaded = AnimationOf(target).animation;
      test_support::AnimatedScene counted;
      ASSERT_TRUE(GiveGeneration(counted, 2));
      ComPtr<IKxAnimationUtilsImplPriv> utils = AnimationUtils();
      AllocationFailure counting(0);
      utils->LoadAnimationFile(counted.scene(), path.get());
      total = counting.Count();
    }
    ASSERT_TRUE(LibraryIdle());
    for (uint64_t n : SweepPoints(total)) {
      {
        test_support::AnimatedScene target;
        ASSERT_TRUE(GiveGeneration(target, 2));  // an animation of its own
        const SceneAnimation before = AnimationOf(target);
        ComPtr<IKxAnimationUtilsImplPriv> utils = AnimationUtils();
        HRESULT hr = E_FAIL;
        {
          AllocationFailure failure(n);
          hr = utils->LoadAnimationFile(target.scene(), path.get());
        }
        utils = nullptr;
        EXPECT_TRUE(hr == STG_E_INSUFFICIENTMEMORY || Acceptable(hr, n));
        if (SUCCEEDED(hr)) {
          EXPECT_TRUE(AnimationOf(target).animation == loaded) << "allocation " << n;
        } else {
          EXPECT_TRUE(AnimationOf(target) == before) << "allocation " << n;
        }
      }
      EXPECT_TRUE(LibraryIdle()) << "allocation " << n;
    }
  }
}

// A legacy file whose environment record is whole and whose sequences are cut short: the
// environment is read first (into the thread's VwAnimationEnvironment, kept aside to be put
// back), then the sequences fail. Whatever allocation fails on the way, the load fails and
// the thread's environment is as it was.
TEST_F(AnimationFileAllocation, ALegacyLoadWhoseSequencesFailPutsTheEnvironmentBack) {
  {
    test_support::AnimatedScene host;
    ASSERT_TRUE(host.Animate());
    ASSERT_EQ(SaveAnimationFile(host.scene(), File("legacy.stx"), kLegacyLayout), S_OK);
  }
  Streams streams;
  ASSERT_EQ(ReadCompoundFile(File("legacy.stx"), streams), S_OK);
  Bytes& sequences = streams[u"Sequences"];
  ASSERT_GT(sequences.size(), 40u);
  sequences.resize(sequences.size() / 2);
  ASSERT_EQ(SaveCompoundFile(File("legacy.stx"), streams), S_OK);
  const BString path = PathText(File("legacy.stx"));
  uint64_t total = 0;
  {
    test_support::AnimatedScene counted;
    ASSERT_TRUE(GiveGeneration(counted, 2));
    ASSERT_EQ(LoadAnimationFile(counted.scene(), File("legacy.stx")), E_FAIL);
    ComPtr<IKxAnimationUtilsImplPriv> utils = AnimationUtils();
    AllocationFailure counting(0);
    utils->LoadAnimationFile(counted.scene(), path.get());
    total = counting.Count();
  }
  ASSERT_TRUE(LibraryIdle());
  for (uint64_t n : SweepPoints(total)) {
    {
      test_support::AnimatedScene target;
      ASSERT_TRUE(GiveGeneration(target, 2));
      const SceneAnimation before = AnimationOf(target);
      ComPtr<IKxAnimationUtilsImplPriv> utils = AnimationUtils();
      HRESULT hr = S_OK;
      {
        AllocationFailure failure(n);
        hr = utils->LoadAnimationFile(target.scene(), path.get());
      }
      utils = nullptr;
      EXPECT_TRUE(FAILED(hr)) << "allocation " << n;
      EXPECT_TRUE(hr == STG_E_INSUFFICIENTMEMORY || Acceptable(hr, n));
      EXPECT_TRUE(AnimationOf(target) == before) << "allocation " << n;
    }
    EXPECT_TRUE(LibraryIdle()) << "allocation " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AnimationFileAllocation,
                         ::testing::Values(kCurrentLayout, kLegacyLayout),
                         [](const auto& info) {
                           return std::string(info.param == kLegacyLayout ? "Legacy" : "Current");
                         });

}  // namespace
}  // namespace faults_test
