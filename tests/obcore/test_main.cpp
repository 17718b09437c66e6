// Runs the framework tests against a registry of their own in a fresh temporary directory.
#include "test_support.h"

#include <cstdlib>

namespace obcore_test {
namespace {
std::filesystem::path registryDir;
}
std::filesystem::path RegistryDir() { return registryDir; }
}  // namespace obcore_test

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "stratix-obcore-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  obcore_test::registryDir = pattern;
  setenv("STRATIX_REGISTRY_DIR", pattern.c_str(), 1);

  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(pattern);
  return result;
}
