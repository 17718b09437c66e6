// Progress of a long run on stderr: frames done, frames per second and the time left. On a
// terminal one bar redrawn in place; otherwise a plain line about every tenth of the run.
#pragma once

#include <chrono>
#include <cstdio>

namespace vistaro::app {

class ProgressBar {
 public:
  // out: where to write (stderr); terminal: whether out is one.
  ProgressBar(int total, std::FILE* out, bool terminal);

  // done frames of the total are finished.
  void Update(int done);
  // Ends the bar's line (terminal) so that what follows starts on a fresh one.
  void Finish();

  double Seconds() const;

 private:
  int total_;
  std::FILE* out_;
  bool terminal_;
  int lastReported_ = -1;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_{};
};

// Whether stderr is a terminal.
bool StderrIsTerminal();

}  // namespace vistaro::app
