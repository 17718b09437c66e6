// The bytes of one stream, wherever they are: in memory (streams being written) or in the
// file being read (a chain of sectors, or mini sectors of the mini stream). Callers hold
// the document's lock.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <cstdint>

namespace platform::storage {

class StreamData {
 public:
  virtual ~StreamData() = default;
  virtual uint64_t Size() const = 0;
  // Up to `count` bytes at `offset`; fewer (and none past the end) near the end.
  virtual HRESULT ReadAt(uint64_t offset, void* buffer, std::size_t count, std::size_t* got) = 0;
  // Bytes read from a file cannot be changed: STG_E_ACCESSDENIED.
  virtual HRESULT WriteAt(uint64_t offset, const void* buffer, std::size_t count);
  virtual HRESULT Resize(uint64_t size);

 protected:
  // How many of `count` bytes at `offset` lie before the end.
  std::size_t Available(uint64_t offset, std::size_t count) const {
    const uint64_t size = Size();
    return offset >= size ? 0 : std::size_t(size - offset < count ? size - offset : count);
  }
};

}  // namespace platform::storage
