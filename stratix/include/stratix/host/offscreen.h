// The viewer core's off-screen renderer: draws the host's active viewer into a picture
// of a given size, without a window. Created by class identifier (ObCreateInstance).
#pragma once

#include "platform/com.h"
#include "platform/gdi.h"

// What SetRendererSize draws.
enum zephraOffScreenRenderMode : LONG {
  // The active viewer's view, with its camera, as the host draws it on screen.
  zephraOffScreenRenderActiveViewer = 3,
};

PLATFORM_INTERFACE(IOffScreenRenderer, IUnknown, "D05228D4-0749-478B-85FE-50EE53C372CD") {
  // Prepares an off-screen surface of width x height pixels for mode. E_INVALIDARG for
  // another mode or a size outside 1 .. 8192; E_FAIL when no surface can be made.
  virtual HRESULT SetRendererSize(LONG mode, LONG width, LONG height) = 0;
  // Draws the view now and hands out the picture: *info a BITMAPINFO (40-byte header,
  // biBitCount 24, BI_RGB, biHeight positive), *pixels its pixel block (BGR, rows bottom-up,
  // each row padded to a multiple of 4 bytes; biSizeImage bytes). Both blocks come from
  // CoTaskMemAlloc and belong to the caller, who releases each with CoTaskMemFree.
  // E_POINTER for a null argument; E_FAIL, with both outs null, when no size was set, the
  // host has no active view, or the view cannot be drawn; E_OUTOFMEMORY.
  virtual HRESULT GetBitmap(BYTE** pixels, BITMAPINFO** info) = 0;
};
PLATFORM_DECLARE_CLSID(OffScreenRenderer, "C9F51BCC-57ED-4F63-91D0-0F73C3EAE18C")
