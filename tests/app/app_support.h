// What the tests of the vistaro program share: running the program (or another) and
// collecting its output, PNG files read back, the example scenes' folder.
#pragma once

#include "support/programs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace app_test {

// The program under test and the example scenes (set by the build).
std::string VistaroProgram();
std::filesystem::path ExamplesDir();

using test_support::ProgramRun;
using test_support::RunProgram;

// Runs the program under test to its end.
ProgramRun RunVistaro(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment = {});

using test_support::BackgroundProgram;

// The full path of a program on PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text);

struct Png {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows top first
  bool ok() const { return width > 0; }
  const std::uint8_t* At(int x, int y) const { return rgb.data() + (std::size_t(y) * width + x) * 3; }
};
Png ReadPng(const std::filesystem::path& path);

}  // namespace app_test
