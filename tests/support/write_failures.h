// Ways to make a save fail part-way, for tests that check what a failed write leaves
// behind: a file size limit (writes beyond it fail with EFBIG), and a small tmpfs mounted in
// a mount namespace of a child process (writes beyond its size fail with ENOSPC). Header
// only and free of the test framework.
#pragma once

#include <csignal>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// Writes beyond `bytes` fail with EFBIG while the object lives (SIGXFSZ ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
  bool ok_ = false;
};

// Runs `body` in a child process and returns its exit status (255 when it did not exit).
// A body returns kChildSkipped when it could not set itself up.
inline constexpr int kChildSkipped = 77;
template <class Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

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
