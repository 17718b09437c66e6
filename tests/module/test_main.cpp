// Runs the module tests against a registry of their own in a fresh temporary directory.
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace module_test {

namespace {
std::filesystem::path registryDir;
}

std::filesystem::path RegistryDir() { return registryDir; }

// Keys are the full path of each regular file and values its raw bytes, read in binary mode, so
// two snapshots differ as soon as a file is added, removed or changed by a single byte.
std::map<std::string, std::string> RegistrySnapshot() {
  std::map<std::string, std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(registryDir)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[item.path().string()] = bytes.str();
  }
  return files;
}

}  // namespace module_test

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "stratix-module-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so pattern needs a writable buffer and holds
  // the real path from here on.
  if (!mkdtemp(pattern.data())) return 2;
  module_test::registryDir = pattern;
  // Must be set before RUN_ALL_TESTS, so that code run by the tests finds the temporary directory
  // in its environment.
  setenv("STRATIX_REGISTRY_DIR", pattern.c_str(), 1);

  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // The result is kept first so that the directory goes away whether the tests passed or failed.
  std::filesystem::remove_all(pattern);
  return result;
}
