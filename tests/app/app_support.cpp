/*
 * Starts the program under test and examines what it leaves behind. RunVistaro puts the configured
 * program path before the caller's arguments and hands the run to RunProgram; Lines and ReadPng
 * then turn text and images into values a test can compare. A tool that is not found or an image
 * that cannot be read comes back as an empty value, which callers have to check.
 */
#include "app_support.h"

#include <png.h>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace app_test {

std::string VistaroProgram() { return VISTARO_PROGRAM_PATH; }
std::filesystem::path ExamplesDir() { return VISTARO_EXAMPLES_DIR; }

ProgramRun RunVistaro(const std::vector<std::string>& arguments,
                      const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<std::string> argv = {VistaroProgram()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv, environment);
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    // Empty entries in PATH are skipped, so the current folder is never searched through them.
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Png ReadPng(const std::filesystem::path& path) {
  Png png;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
  // The format has to be set after the header is read and before the size is computed: an image of
  // 4 by 2 pixels then needs 4 * 2 * 3 = 24 bytes.
  image.format = PNG_FORMAT_RGB;
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) return Png{};
  png.width = int(image.width);
  png.height = int(image.height);
  return png;
}

}  // namespace app_test
