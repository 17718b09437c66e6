// Ways to make a save fail part-way, for tests that check what a failed write leaves
// behind: a file size limit (writes beyond it fail with EFBIG), and a small tmpfs mounted in
// a mount namespace of a child process (writes beyond its size fail with ENOSPC). Header
// only and free of the test framework.
#pragma once

#include "support/child_process.h"
#include "support/file_size_limit.h"

#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>

namespace test_support {

// In a child process (InChild): a mount namespace of its own with a tmpfs of `size` (as
// mount takes it: "256k") on the existing folder `at`. False when this process may not
// mount.
inline bool MountSmallTmpfs(const std::filesystem::path& at, const std::string& size) {
  const std::string options = "size=" + size;
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

}  // namespace test_support
