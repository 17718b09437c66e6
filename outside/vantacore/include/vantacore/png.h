// PNG files of device-independent bitmaps (as IOffScreenRenderer::GetBitmap hands them out).
#pragma once

#include "platform/gdi.h"

namespace vantacore {

// Writes a 24-bit BI_RGB bitmap (rows bottom-up for a positive biHeight, top-down for a
// negative one, each padded to 4 bytes) as an 8-bit RGB PNG, top row first. E_POINTER
// for a null argument; E_INVALIDARG for another format, a size of 0 or a biSizeImage
// too small for the rows; STG_E_WRITEFAULT when the file cannot be made or written.
HRESULT WritePng(const char* path, const BITMAPINFO* info, const BYTE* pixels);

}  // namespace vantacore
