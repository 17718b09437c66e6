/*
 * Keeps a stream's bytes in one vector that grows as writes pass its end. The StreamData bodies
 * here refuse writing and resizing for kinds of data that don't override them.
 */
#include "storage/memory_stream_data.h"

#include "platform/storage.h"

#include <cstring>

namespace platform::storage {

HRESULT StreamData::WriteAt(uint64_t, const void*, std::size_t) { return STG_E_ACCESSDENIED; }
HRESULT StreamData::Resize(uint64_t) { return STG_E_ACCESSDENIED; }

HRESULT MemoryStreamData::ReadAt(uint64_t offset, void* buffer, std::size_t count,
                                 std::size_t* got) {
  const std::size_t n = Available(offset, count);
  if (n) std::memcpy(buffer, bytes_.data() + offset, n);
  *got = n;
  return S_OK;
}

HRESULT MemoryStreamData::WriteAt(uint64_t offset, const void* buffer, std::size_t count) {
  // Returns before any growth, so an empty write past the end does not lengthen the stream.
  if (count == 0) return S_OK;
  // Testing count against the room left avoids overflow in offset + count; the first test keeps
  // that subtraction from wrapping.
  if (offset > kStorageMaxStreamSize || count > kStorageMaxStreamSize - offset)
    return STG_E_MEDIUMFULL;
  const uint64_t end = offset + count;
  if (end > bytes_.size()) bytes_.resize(std::size_t(end));  // bad_alloc: GuardedCall
  std::memcpy(bytes_.data() + offset, buffer, count);
  return S_OK;
}

HRESULT MemoryStreamData::Resize(uint64_t size) {
  if (size > kStorageMaxStreamSize) return STG_E_MEDIUMFULL;
  bytes_.resize(std::size_t(size));
  return S_OK;
}

}  // namespace platform::storage
