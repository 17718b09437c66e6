/*
 * Reads each regular file below the program's registry directory into a map from path to raw
 * bytes, so that comparing two snapshots shows files added, removed or changed.
 */
#include "test_support.h"

#include "support/test_main.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace module_test {

std::map<std::string, std::string> RegistrySnapshot() {
  std::map<std::string, std::string> files;
  for (const auto& item :
       std::filesystem::recursive_directory_iterator(test_support::ProgramRegistryDir())) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[item.path().string()] = bytes.str();
  }
  return files;
}

}  // namespace module_test
