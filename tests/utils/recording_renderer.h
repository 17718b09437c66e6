// The viewer core's off-screen renderer behind a recorder, for the test of the order in
// which the library calls it. While a RendererJournal lives, ObCreateInstance of
// CLSID_OffScreenRenderer gives a wrapper around a real renderer that logs each call.
#pragma once

#include <string>
#include <vector>

namespace utils_test {

class RendererJournal {
 public:
  // Withdraws the viewer core's class provider and puts the recorder in its place.
  RendererJournal();
  // Puts the viewer core's provider back.
  ~RendererJournal();
  RendererJournal(const RendererJournal&) = delete;
  RendererJournal& operator=(const RendererJournal&) = delete;

  // "made", "SetRendererSize(3, 10, 5)", "GetBitmap", "released", in call order.
  std::vector<std::string> calls;
};

}  // namespace utils_test
