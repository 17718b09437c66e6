// A test with a registry of its own: STRATIX_REGISTRY_DIR at a fresh temporary directory
// for each test, removed afterwards (the variable gets back its earlier value). Header
// only and free of the rest of the support library, so that the platform's own tests,
// which link nothing above the platform, use it as well.
#pragma once

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace test_support {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_.emplace("stratix-test-registry");
    ASSERT_TRUE(registry_->ok()) << "no temporary registry directory";
  }
  void TearDown() override { registry_.reset(); }

  const std::filesystem::path& RegistryDir() const { return registry_->path(); }
  // The file that holds a hive in the registry directory.
  std::filesystem::path HiveFile(const char* name = "HKEY_CLASSES_ROOT.reg") const {
    return RegistryDir() / name;
  }

 private:
  std::optional<ScratchRegistry> registry_;
};

}  // namespace test_support
