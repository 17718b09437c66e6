// A test body run in a forked child process, for what a test must not do to its own
// process: mount a file system in a mount namespace of its own, drop to another user. Header
// only and free of the test framework (the child reports through its exit status).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The exit status a child gives when it cannot set itself up (the test is then skipped).
inline constexpr int kChildSkipped = 77;

// Runs body() in a child process and returns its exit status (255 when it did not exit).
template <class Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

}  // namespace test_support
