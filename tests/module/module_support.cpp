/*
 * Walks the registry directory recursively and keys the bytes of each regular file by its path, so
 * that one == tells whether two snapshots hold the same files.
 */
#include "module_support.h"

#include "support/files.h"
#include "support/test_main.h"

#include <filesystem>

namespace module_test {

std::map<std::string, std::string> RegistrySnapshot() {
  std::map<std::string, std::string> files;
  for (const auto& item :
       std::filesystem::recursive_directory_iterator(test_support::ProgramRegistryDir())) {
    if (!item.is_regular_file()) continue;
    files[item.path().string()] = test_support::ReadFileBytes(item.path());
  }
  return files;
}

}  // namespace module_test
