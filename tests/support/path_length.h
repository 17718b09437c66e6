// Files at paths of an exact length, for tests of path limits.
#pragma once

#include <cstddef>
#include <filesystem>

namespace test_support {

// Copies source below dir (into directories made for it, names of at most 200
// characters) so that the copy's full path has exactly length characters, and returns
// that path. length must leave room for dir, a separator and source's file name.
std::filesystem::path CopyAtPathLength(const std::filesystem::path& source,
                                       const std::filesystem::path& dir, std::size_t length);

}  // namespace test_support
