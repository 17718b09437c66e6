/*
 * Runs a program as a child process. pid_ stays positive until Wait has reaped the child, then
 * turns -1; Kill and the destructor both end in Wait, so no zombie remains.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace registration_test {

ChildProcess::ChildProcess(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv.data());
    // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  pid_ = pid;
}

ChildProcess::~ChildProcess() {
  if (running()) Kill();
}

int ChildProcess::Wait() {
  if (!running()) return -1;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  pid_ = -1;
  return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Kill() {
  if (!running()) return;
  kill(pid_, SIGKILL);
  Wait();
}

int RunToEnd(const std::vector<std::string>& command) { return ChildProcess(command).Wait(); }

}  // namespace registration_test
