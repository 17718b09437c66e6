// An in-memory IStream for tests and hosts: growable, seekable, with Stat and SetSize.
#pragma once

#include "platform/com.h"

HRESULT CreateMemoryStream(IStream** stream);
// A stream holding a copy of the bytes, positioned at 0.
HRESULT CreateMemoryStreamOnBytes(const void* bytes, std::size_t size, IStream** stream);
