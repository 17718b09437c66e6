// Programs run by tests: a program started with its arguments, its standard output captured
// (standard error discarded), and whether a program is installed.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program could not be started or was killed
  std::string output;
};
// argv[0] is the program's path; the environment is the test's.
ProgramRun RunProgram(const std::vector<std::string>& argv);
bool ProgramExists(const std::string& path);

}  // namespace test_support
