// The fixture of the animation-file fault tests: a scratch registry, a folder for the files
// (File names one in it, FolderEntries lists what it holds, to see that a failed save left
// nothing beside the file) and the layout as the test's parameter.
#pragma once

#include "support/registry_test.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace faults_test {

class AnimationFileTest : public test_support::RegistryTest,
                          public ::testing::WithParamInterface<LONG> {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    ASSERT_TRUE(folder_.ok());
  }
  std::filesystem::path File(const char* name) const { return folder_.path() / name; }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  test_support::ScratchDir folder_{"stratix-faults-files"};
};

}  // namespace faults_test
