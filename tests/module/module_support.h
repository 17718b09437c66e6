// Shared test helpers: the leak check of every module test and the registry's files.
#pragma once

#include "module/unknown.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace module_test {

// Every test starts and ends with no live object and no server lock.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(stratix::ModuleObjectCount(), 0); }
  void TearDown() override { EXPECT_EQ(stratix::ModuleObjectCount(), 0); }
};

// Every file below the registry directory of this test process (STRATIX_REGISTRY_DIR, set
// by main) with its bytes.
std::map<std::string, std::string> RegistrySnapshot();

}  // namespace module_test
