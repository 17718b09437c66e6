// Programs the tests run beside themselves: started with fork and exec, waited for,
// killed. The child inherits the environment (so the registry directory as well).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace registration_test {

class ChildProcess {
 public:
  // Starts program with arguments; running() is false when it could not be started.
  explicit ChildProcess(const std::vector<std::string>& command);
  ~ChildProcess();  // kills a child still running and waits for it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The exit status; -1 when it did not exit normally (killed by a signal, not started).
  int Wait();
  void Kill();  // SIGKILL, then waits

 private:
  pid_t pid_ = -1;
};

// Runs command to its end: its exit status (-1 when it did not exit normally).
int RunToEnd(const std::vector<std::string>& command);

}  // namespace registration_test
