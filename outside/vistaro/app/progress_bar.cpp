/*
 * Turns a count of finished frames into a rate and a remaining time, and limits how often they are
 * printed.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace vistaro::app {

// A total of at least 1 keeps the division by total_ in Update valid for an empty run.
ProgressBar::ProgressBar(int total, std::FILE* out, bool terminal)
    : total_(std::max(total, 1)), out_(out), terminal_(terminal), start_(std::chrono::steady_clock::now()) {}

double ProgressBar::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressBar::Update(int done) {
  const auto now = std::chrono::steady_clock::now();
  const double seconds = Seconds();
  const double rate = seconds > 0 ? done / seconds : 0;
  const double left = rate > 0 ? (total_ - done) / rate : 0;
  if (terminal_) {
    // Redrawn at most 20 times a second, and at the end.
    if (done < total_ && now - lastDrawn_ < std::chrono::milliseconds(50)) return;
    lastDrawn_ = now;
    constexpr int kWidth = 30;
    // The product is widened first so that it cannot overflow int; 125 of 250 frames fill 15 of 30
    // cells.
    const int filled = int((long long)done * kWidth / total_);
    std::string bar(std::size_t(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(out_, "\r[%s] %d/%d frames  %.1f fps  %.0f s left ", bar.c_str(), done, total_, rate, left);
  } else {
    const int step = std::max(1, total_ / 10);
    // Prints when done enters a new tenth: with 250 frames the step is 25, so 1 to 24 stay silent,
    // since -1 / 25 is also 0, and 25 prints.
    if (done != total_ && done / step == lastReported_ / step) return;
    std::fprintf(out_, "vistaro: %d/%d frames, %.1f fps, %.0f s left\n", done, total_, rate, left);
  }
  lastReported_ = done;
  std::fflush(out_);
}

void ProgressBar::Finish() {
  if (terminal_) std::fprintf(out_, "\n");
  std::fflush(out_);
}

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace vistaro::app
