/*
 * Starts programs with posix_spawn and reads their output through pipes. RunProgram collects both
 * output streams until they close and then reaps the child; BackgroundProgram leaves it running,
 * hands out its output line by line and kills it on destruction if it has not been waited for.
 * Both give the child an empty standard input. argv must hold at least the program's path, which
 * is not looked up in PATH. A pid_ above zero means a child still to be reaped, and Wait resets it
 * to -1.
 */
#include "support/programs.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test_support {

namespace {

std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // The "=" belongs to the match: overriding PATH drops "PATH=/bin" but keeps "PATH_X=1".
    // Dropping the old entry avoids two values for one name.
    for (const auto& [name, value] : environment) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  return env;
}

// The pointers lead into texts, which must outlive them unchanged; hence the named env in the
// callers. The final null marks the end of the list for posix_spawn.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& t : texts) pointers.push_back(const_cast<char*>(t.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv,
               const std::vector<std::pair<std::string, std::string>>& environment) {
  ProgramRun run;
  int out[2], err[2];
  // O_CLOEXEC closes the original pipe ends when the child starts its program. The copies made by
  // dup2 do not carry the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  const std::vector<std::string> env = Environment(environment);
  std::vector<char*> args = Pointers(argv), envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends, or the reads below would never see end of file. After
  // a failed spawn this also lets the loop finish at once.
  close(out[1]);
  close(err[1]);
  // Both pipes are polled together, since a child blocked on a full error pipe would never finish
  // the output being read.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.output, &run.error};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // POLLHUP counts too, because a closed pipe may report it without POLLIN; read then returns
      // 0 and the pipe is retired.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, std::size_t(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips entries with a negative descriptor.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  if (spawned != 0) return run;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status and gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool ProgramExists(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv,
                                     const std::vector<std::pair<std::string, std::string>>& environment,
                                     int extraFd) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  const std::vector<std::string> env = Environment(environment);
  std::vector<char*> args = Pointers(argv), envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The child finds this descriptor as number 3; a negative extraFd passes none. Standard error is
  // not redirected and goes where the caller's goes.
  if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  // Kept even when the spawn failed: the write end is closed, so ReadLine meets end of file and
  // returns false.
  out_ = out[0];
}

BackgroundProgram::~BackgroundProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise remain as a zombie.
    Wait(5);
  }
  if (out_ >= 0) close(out_);
}

bool BackgroundProgram::ReadLine(std::string* line, double seconds) {
  // One deadline for the whole call, however many reads a line takes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Text already read is served first, even with no time left. From "a\nb" the call returns "a"
    // and keeps "b" until its newline arrives.
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
      *line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || out_ < 0) return false;
    pollfd fd{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, where the deadline check decides.
    if (poll(&fd, 1, int(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    pending_.append(buffer, std::size_t(n));
  }
}

int BackgroundProgram::Wait(double seconds) {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    // WNOHANG returns 0 while the child runs, which lets the loop watch the deadline.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    // Out of time: the child is killed and reaped, and the caller gets the same -1 as for a death
    // by signal.
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      return -1;
    }
    usleep(10000);
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


}  // namespace test_support
