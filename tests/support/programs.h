// Programs run by tests: a program started with its arguments and extra environment
// variables, its standard output and standard error captured apart, and whether a program
// is installed.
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

}  // namespace test_support
