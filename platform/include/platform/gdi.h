// Device-independent bitmaps, window handles and client rectangles, with the
// Windows layouts (a picture handed out here is read by code written for them).
#pragma once

#include <cstdint>

#include "platform/types.h"

struct BITMAPINFOHEADER {
  DWORD biSize;  // 40
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom-up
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;  // BI_RGB
  DWORD biSizeImage;    // bytes of the pixel block
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

// Header plus one colour entry; 24-bit pictures leave the entry unused.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

inline constexpr DWORD BI_RGB = 0;

// The bytes of one row of a 24-bit bitmap: 3 a pixel, padded to a multiple of 4 (what
// OpenGL's pack alignment 4 writes).
inline constexpr std::uint64_t BitmapRowSize24(LONG width) {
  return (std::uint64_t(width) * 3 + 3) & ~std::uint64_t(3);
}
// The header of a 24-bit BI_RGB bitmap of width x height with rows bottom-up (a positive
// height) and imageSize bytes of pixels; the other fields 0.
inline BITMAPINFOHEADER BitmapHeader24(LONG width, LONG height, DWORD imageSize) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = imageSize;
  return header;
}

static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER must have the Windows layout");
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD must have the Windows layout");
static_assert(sizeof(BITMAPINFO) == 44, "BITMAPINFO must have the Windows layout");

// A window handle: pointer-sized and opaque; only the host that made it knows what it names.
struct HWND__;
using HWND = HWND__*;

// Hosts pass window handles through 32-bit interface arguments; the value is widened
// with its sign, as 32-bit handles are on 64-bit Windows.
inline HWND HwndFromLong(LONG value) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(value));
}
inline LONG HwndToLong(HWND window) {
  return static_cast<LONG>(reinterpret_cast<std::intptr_t>(window));
}

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
static_assert(sizeof(RECT) == 16, "RECT must have the Windows layout");

// The client area of a window: left and top 0, right and bottom its width and height.
// FALSE for a null rectangle or a handle that names no window.
BOOL GetClientRect(HWND window, RECT* rect);

// Windows without a window system: a host that draws off screen registers one client
// area per view and hands its handle around as a window's. Handles are unique while the
// window lives and are not reused afterwards; their 32-bit form has the top bit set, as
// window handles may, so only a caller that widens it with its sign (HwndFromLong) finds
// the window again. Sizes are kept as given (a window system may report any size; callers
// check what GetClientRect answers). Any thread may call these.
// A new window with a client area of width x height; null when no handle is left.
HWND CreateClientWindow(LONG width, LONG height);
// FALSE for a handle that names no window.
BOOL SetClientWindowSize(HWND window, LONG width, LONG height);
// FALSE for a handle that names no window; the handle names none afterwards.
BOOL DestroyClientWindow(HWND window);
