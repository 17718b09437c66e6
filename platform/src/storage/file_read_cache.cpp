#include "storage/file_read_cache.h"

#include "storage/file_io.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::storage {

HRESULT FileReadCache::Read(int fd, uint64_t fileSize, uint64_t offset, void* buffer,
                            std::size_t count) {
  if (count >= kBlockSize) return ReadExactAt(fd, offset, buffer, count);
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const uint64_t start = offset - offset % kBlockSize;
    const Block* block = BlockAt(fd, fileSize, start);
    const uint64_t within = offset - start;
    // Past the end of what the block holds (the file's end): the file answers.
    if (!block || within >= block->size) return ReadExactAt(fd, offset, out, count);
    const std::size_t n = std::size_t(std::min<uint64_t>(block->size - within, count));
    std::memcpy(out, block->bytes.get() + within, n);
    out += n;
    offset += n;
    count -= n;
  }
  return S_OK;
}

const FileReadCache::Block* FileReadCache::BlockAt(int fd, uint64_t fileSize, uint64_t start) {
  ++uses_;
  // Reads in a row mostly fall in the block the previous one used.
  if (Block& last = blocks_[last_]; last.size && last.start == start) {
    last.lastUse = uses_;
    return &last;
  }
  Block* oldest = &blocks_[0];
  for (Block& block : blocks_) {
    if (block.size && block.start == start) {
      block.lastUse = uses_;
      last_ = std::size_t(&block - blocks_.data());
      return &block;
    }
    if (block.lastUse < oldest->lastUse) oldest = &block;
  }
  if (start >= fileSize) return nullptr;
  Block& block = *oldest;
  block.size = 0;
  // Every block can hold kBlockSize bytes, or the whole file when it is smaller.
  if (!block.bytes) {
    const std::size_t capacity = std::size_t(std::min<uint64_t>(kBlockSize, fileSize));
    block.bytes.reset(new (std::nothrow) uint8_t[capacity]);
    if (!block.bytes) return nullptr;
  }
  const std::size_t size = std::size_t(std::min<uint64_t>(kBlockSize, fileSize - start));
  if (FAILED(ReadExactAt(fd, start, block.bytes.get(), size))) return nullptr;
  block.start = start;
  block.size = size;
  block.lastUse = uses_;
  last_ = std::size_t(&block - blocks_.data());
  return &block;
}

}  // namespace platform::storage
