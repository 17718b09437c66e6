// Programs run by tests: a program started with its arguments and extra environment
// variables, its standard output and standard error captured apart; a program running
// beside the test, read line by line; and whether a program is installed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program could not be started or was killed
  std::string output;
  std::string error;
};
// argv[0] is the program's path; the environment is the test's with `environment` set over
// it. Standard input is /dev/null.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::vector<std::pair<std::string, std::string>>& environment = {});
bool ProgramExists(const std::string& path);

// A program running beside the test, its stdout read line by line; killed when the object
// goes if it has not ended.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::vector<std::string>& argv,
                    const std::vector<std::pair<std::string, std::string>>& environment = {},
                    int extraFd = -1);  // extraFd: passed on as the child's fd 3
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool started() const { return pid_ > 0; }
  // The next line of its output; false when none came within the time or the output ended.
  bool ReadLine(std::string* line, double seconds);
  // Waits for the end (at most seconds, then kills): the exit code, -1 when killed.
  int Wait(double seconds);

 private:
  int pid_ = -1;
  int out_ = -1;
  std::string pending_;
};


}  // namespace test_support
