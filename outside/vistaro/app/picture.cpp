/*
 * Fills and saves 24-bit pictures, with the buffer and the bitmap header both derived from the
 * picture's width and height.
 */
#include "picture.h"

#include "vantacore/png.h"

namespace vistaro::app {

BITMAPINFO Picture::Info() const {
  // The image size counts padded rows: 5 by 2 pixels take 2 rows of 16 bytes, so 32.
  return BITMAPINFO{BitmapHeader24(width, height, DWORD(RowSize() * std::size_t(height))), {}};
}

Picture BlankPicture(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  Picture p;
  p.width = width;
  p.height = height;
  // Width must be set before this, since RowSize() derives from it. The zero fill also covers the
  // padding bytes that the loop skips.
  p.pixels.assign(p.RowSize() * std::size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = p.Row(y) + 3 * x;
      px[0] = blue;
      px[1] = green;
      px[2] = red;
    }
  return p;
}

bool WritePicturePng(const std::string& path, const Picture& picture, std::string* error) {
  const BITMAPINFO info = picture.Info();
  const HRESULT hr = vantacore::WritePng(path.c_str(), &info, picture.pixels.data());
  if (FAILED(hr)) {
    *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace vistaro::app
