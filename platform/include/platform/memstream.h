// An in-memory IStream for tests and hosts: growable, seekable, with Stat and SetSize.
//
// Threads: like every IStream it is an apartment object. One stream object is used by
// one thread at a time (a caller that shares it between threads serialises its calls, as
// COM requires); its position is its own and never locked. Clones share the bytes and may
// be used on other threads at the same time, so once a stream has been cloned every
// access to the bytes, through any of the streams, holds a lock. Until then no other
// object can reach the bytes and Read and Write take no lock, which keeps the small reads
// and writes of object persistence at the cost of a copy.
#pragma once

#include "platform/com.h"

HRESULT CreateMemoryStream(IStream** stream);
// A stream holding a copy of the bytes, positioned at 0.
HRESULT CreateMemoryStreamOnBytes(const void* bytes, std::size_t size, IStream** stream);
