// Memory streams for tests: a stream on given bytes, and what a stream holds.
#pragma once

#include "platform/com.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

using ByteVector = std::vector<uint8_t>;

// A new memory stream holding the first `count` bytes (all by default), at position 0.
ComPtr<IStream> MemoryStream(const ByteVector& bytes = {}, std::size_t count = SIZE_MAX);
// Everything the stream holds, from offset 0 (its position is left at the end).
ByteVector StreamBytes(IStream* stream);
// The stream's position.
uint64_t StreamPosition(IStream* stream);

}  // namespace test_support
