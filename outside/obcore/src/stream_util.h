// Exact-size byte transfer on streams, shared by the typed stream functions, object
// records and strings.
#pragma once

#include "platform/com.h"

namespace obcore {

// Moves exactly `bytes` bytes, repeating partial transfers. A stream that stops short
// gives HRESULT_FROM_WIN32(ERROR_HANDLE_EOF); a stream failure is returned as it is.
// `moved` (may be null) receives the bytes actually moved.
HRESULT ReadExact(IStream* stream, void* buffer, ULONG bytes, ULONG* moved = nullptr);
HRESULT WriteExact(IStream* stream, const void* buffer, ULONG bytes, ULONG* moved = nullptr);

// The stream's current position; false when the stream cannot tell it.
bool StreamPosition(IStream* stream, uint64_t* position);
HRESULT SeekTo(IStream* stream, uint64_t position);

inline constexpr HRESULT kShortTransfer = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);

}  // namespace obcore
