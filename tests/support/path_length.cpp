#include "path_length.h"

#include <algorithm>
#include <string>

namespace test_support {

std::filesystem::path CopyAtPathLength(const std::filesystem::path& source,
                                       const std::filesystem::path& dir, std::size_t length) {
  const std::string file = source.filename().string();
  std::string top = "length" + std::to_string(length);
  std::size_t padding = length - (dir.string().size() + 1 + top.size() + 1 + file.size());
  if (padding == 1) {  // one more character than a directory of its own would take
    top += 'x';
    padding = 0;
  }
  std::filesystem::path at = dir / top;
  while (padding > 0) {  // each directory takes its name and a separator
    const std::size_t part = padding > 201 ? std::min<std::size_t>(200, padding - 3) : padding - 1;
    at /= std::string(part, 'p');
    padding -= part + 1;
  }
  std::filesystem::create_directories(at);
  const std::filesystem::path copy = at / file;
  std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

}  // namespace test_support
