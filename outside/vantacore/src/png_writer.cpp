/*
 * Writes a 24-bit uncompressed bitmap to a PNG file with libpng. WritePng checks the header,
 * builds a table of row pointers in top-down order and opens the file; WriteRows then encodes
 * through that table. File and table belong to WritePng, so they are released however the encoding
 * ends.
 */
#include "vantacore/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vantacore {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp; nothing with a destructor lives in this frame.
bool WriteRows(std::FILE* file, png_uint_32 width, png_uint_32 height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // An error in a libpng call below returns here with a nonzero value; png and info are not
  // changed after this point, so both can still be destroyed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);  // the bitmap's pixels are blue, green, red
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

HRESULT WritePng(const char* path, const BITMAPINFO* info, const BYTE* pixels) {
  if (!path || !info || !pixels) return E_POINTER;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // INT32_MIN is refused because negating it for a top-down height would overflow.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 24 ||
      header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0 ||
      header.biHeight == INT32_MIN)
    return E_INVALIDARG;
  const std::size_t width = std::size_t(header.biWidth);
  const std::size_t height = std::size_t(header.biHeight < 0 ? -header.biHeight : header.biHeight);
  const std::size_t rowSize = std::size_t(BitmapRowSize24(header.biWidth));
  if (rowSize * height > header.biSizeImage) return E_INVALIDARG;
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < height; ++y) {
    // With a height of 3 stored bottom-up, y = 0 takes stored row 2; a negative biHeight means the
    // rows are already top-down.
    const std::size_t stored = header.biHeight > 0 ? height - 1 - y : y;  // PNG: top row first
    rows[y] = const_cast<png_bytep>(pixels + stored * rowSize);
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
  if (!file) return STG_E_WRITEFAULT;
  if (!WriteRows(file.get(), png_uint_32(width), png_uint_32(height), rows.data()))
    return STG_E_WRITEFAULT;
  // Closing flushes the last buffered bytes, so its result decides success; release() keeps
  // FileCloser from closing the file again.
  return std::fclose(file.release()) == 0 ? S_OK : STG_E_WRITEFAULT;
}

}  // namespace vantacore
