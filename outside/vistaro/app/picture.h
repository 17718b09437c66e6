// A picture as the library's frame capture gives it: a 24-bit bitmap, BGR pixels in rows
// bottom-up, each row padded to 4 bytes (platform/gdi.h).
#pragma once

#include "platform/gdi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vistaro::app {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // height rows of BitmapRowSize24(width) bytes

  std::size_t RowSize() const { return std::size_t(BitmapRowSize24(width)); }
  // Row y counted from the bottom.
  const std::uint8_t* Row(int y) const { return pixels.data() + std::size_t(y) * RowSize(); }
  std::uint8_t* Row(int y) { return pixels.data() + std::size_t(y) * RowSize(); }
  BITMAPINFO Info() const;
};

// A picture of that size filled with one colour.
Picture BlankPicture(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Writes the picture as a PNG file (the viewer core's writer); false and *error on failure.
bool WritePicturePng(const std::string& path, const Picture& picture, std::string* error);

}  // namespace vistaro::app
