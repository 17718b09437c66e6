/*
 * Holds what the commands share: their stderr messages and the reading of a frame size. Fail
 * prints through Note and returns the exit code, so a command can report and leave in one
 * statement.
 */
#include "command.h"
#include "scene_file.h"

#include <charconv>
#include <cstdio>

namespace vistaro::app {

int Fail(const std::string& message) {
  Note(message);
  return kExitBadInput;
}

void Note(const std::string& message) {
  std::fprintf(stderr, "vistaro: %s\n", message.c_str());
  std::fflush(stderr);
}

bool ParseFrameSize(const std::string& text, int* width, int* height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto w = std::from_chars(begin, begin + x, *width);
  auto h = std::from_chars(begin + x + 1, end, *height);
  // Both numbers must use up their side entirely: 800x450 passes, 800x450p and 800x do not. The
  // outputs may already be changed when this returns false.
  return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end &&
         *width >= kMinFrameSide && *width <= kMaxFrameSide && *height >= kMinFrameSide &&
         *height <= kMaxFrameSide;
}

}  // namespace vistaro::app
