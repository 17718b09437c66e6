// Task memory: the allocator shared by every component for memory handed across
// interfaces (STATSTG names, StringFromCLSID, ProgIDFromCLSID).
#include "platform/kernel.h"

#include <cstdlib>

void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size ? size : 1); }

void* CoTaskMemRealloc(void* block, std::size_t size) {
  if (size == 0) {  // shrinking to nothing frees the block
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

void CoTaskMemFree(void* block) { std::free(block); }
