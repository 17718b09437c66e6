// Reads of the file a storage was opened on, through a few blocks of it kept in memory.
// An object stream reads a stream a field at a time; through the blocks, many small reads
// cost one pread per block instead of one each. Reads of a block or more go straight to
// the file.
//
// Blocks are aligned in the file and shared by every stream of the document (clones,
// several streams open at once, any seek), the least recently used one given up first, so
// a document holds at most kBlockCount blocks of at most kBlockSize bytes (never more than
// the file's size each). What a block holds cannot go stale: a storage opened for reading
// writes nothing, and a commit over the same path renames a new file into place, which
// leaves the opened one as it was. Callers hold the document's lock.
#pragma once

#include "platform/types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::storage {

class FileReadCache {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::size_t kBlockCount = 8;

  // Reads exactly `count` bytes at `offset` of the file `fd`, which was `fileSize` bytes
  // long when it was opened. Failures are those of ReadExactAt: when a block cannot be
  // filled (no memory, a failing read), the bytes are read from the file directly.
  HRESULT Read(int fd, uint64_t fileSize, uint64_t offset, void* buffer, std::size_t count);

 private:
  struct Block {
    uint64_t start = 0;
    std::size_t size = 0;  // 0: holds nothing
    uint64_t lastUse = 0;
    std::unique_ptr<uint8_t[]> bytes;
  };

  // The block that starts at `start` (a multiple of kBlockSize), filled from the file when
  // no block holds it; null when it cannot be filled.
  const Block* BlockAt(int fd, uint64_t fileSize, uint64_t start);

  std::array<Block, kBlockCount> blocks_;
  uint64_t uses_ = 0;
  std::size_t last_ = 0;  // the block the last read used
};

}  // namespace platform::storage
