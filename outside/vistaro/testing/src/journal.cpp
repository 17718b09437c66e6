/*
 * Numbers labels per kind; a new kind starts at 0, so its first label ends in "#1".
 */
#include "journal.h"

namespace vistaro::recording {

std::string Journal::NextLabel(const std::string& kind) {
  return kind + "#" + std::to_string(++seen[kind]);
}

}  // namespace vistaro::recording
