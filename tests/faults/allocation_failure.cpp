// The process's allocation functions, with a failure window for the calling thread
// (allocation_failure.h). The real allocator is the next one in the lookup order: the C
// library's, or the sanitizer runtime's in a sanitizer build (found with dlsym); while
// dlsym itself runs, a small static arena serves.
#include "allocation_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

namespace {

// Every allocation entry point asks Refuse first, which counts the request against the thread's
// window and picks at most one to fail, then takes its memory from RealMalloc or the real realloc.
// RealMalloc looks the real functions up on first use and falls back to the arena while that
// lookup is running. The operators call the shared helpers rather than the malloc defined here, so
// one request is counted once. Releases are never counted, and they must match the way the block
// was made: aligned blocks carry a hidden pointer to their real start.
struct Window {
  bool open = false;
  uint64_t failAt = 0;
  uint64_t count = 0;
  bool refused = false;
};
thread_local Window window;

// With STRATIX_FAULT_TRACE set, where each refused allocation was asked for goes to stderr:
// how to find the code behind a failing sweep position.
void Trace() {
  static const bool trace = std::getenv("STRATIX_FAULT_TRACE") != nullptr;
  if (!trace) return;
  // With the window still open, allocations made by the trace would re-enter Refuse and inflate
  // the count that the test reads.
  window.open = false;  // the trace allocates
  void* frames[48];
  const int depth = backtrace(frames, 48);
  std::fprintf(stderr, "refused allocation %llu:\n", static_cast<unsigned long long>(window.count));
  backtrace_symbols_fd(frames, depth, 2);
  window.open = true;
}

// True when this allocation is to fail.
bool Refuse() {
  if (!window.open) return false;
  // Counting comes before the comparison, so numbering starts at 1 and a failAt of 0 matches
  // nothing. With failAt 3 the third request is refused, and the fourth succeeds with count at 4.
  ++window.count;
  if (window.count != window.failAt) return false;
  window.refused = true;
  Trace();
  return true;
}

using MallocFn = void* (*)(std::size_t);
using ReallocFn = void* (*)(void*, std::size_t);
using FreeFn = void (*)(void*);

// Serves the allocations dlsym makes while the real functions are being looked up.
alignas(std::max_align_t) unsigned char arena[4096];
std::size_t arenaUsed = 0;
bool InArena(const void* p) {
  return p >= static_cast<const void*>(arena) && p < static_cast<const void*>(arena + sizeof arena);
}
void* ArenaAllocate(std::size_t size) {
  // Rounds up to the strictest fundamental alignment so the next block starts aligned: where that
  // is 16, a size of 20 takes 32 bytes.
  const std::size_t step =
      (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  if (arenaUsed + step > sizeof arena) return nullptr;
  void* p = arena + arenaUsed;
  arenaUsed += step;
  return p;
}

struct RealFunctions {
  MallocFn malloc = nullptr;
  ReallocFn realloc = nullptr;
  FreeFn free = nullptr;
};
RealFunctions real;
bool resolving = false;

void Resolve() {
  // A nested call during the lookup returns here with real.malloc still null, which sends
  // RealMalloc to the arena instead of recursing into dlsym.
  if (real.malloc || resolving) return;
  resolving = true;
  real.free = reinterpret_cast<FreeFn>(dlsym(RTLD_NEXT, "free"));
  real.realloc = reinterpret_cast<ReallocFn>(dlsym(RTLD_NEXT, "realloc"));
  // Looked up last because real.malloc marks the lookup as done: once it can hand out blocks, the
  // matching free and realloc are already known.
  real.malloc = reinterpret_cast<MallocFn>(dlsym(RTLD_NEXT, "malloc"));
  resolving = false;
}

void* RealMalloc(std::size_t size) {
  Resolve();
  return real.malloc ? real.malloc(size) : ArenaAllocate(size);
}

void* AllocateOrThrow(std::size_t size) {
  if (Refuse()) throw std::bad_alloc();
  // A size of 0 becomes 1, since new must return a non-null pointer even for an empty request;
  // null then means failure alone.
  if (void* p = RealMalloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
  if (Refuse()) return nullptr;
  return RealMalloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::size_t alignment) {
  if (Refuse()) return nullptr;
  // Over-allocates and keeps the real block just below the aligned one.
  void* block = RealMalloc(size + alignment + sizeof(void*));
  if (!block) return nullptr;
  // Skipping one pointer before rounding up leaves room for the slot below the result. With 8-byte
  // pointers, alignment 64 and a block at 0x1010, the address goes to 0x1018, then to 0x1040, and
  // the slot is at 0x1038. The mask needs a power-of-two alignment.
  auto address = reinterpret_cast<uintptr_t>(block) + sizeof(void*);
  address = (address + alignment - 1) & ~(uintptr_t(alignment) - 1);
  reinterpret_cast<void**>(address)[-1] = block;
  return reinterpret_cast<void*>(address);
}

void FreeAligned(void* p) noexcept {
  // Valid only for pointers from AllocateAligned, as it reads the real block from the slot just
  // below p.
  if (p) std::free(static_cast<void**>(p)[-1]);
}

}  // namespace

namespace faults_test {

// Resets the whole window, count included. The state belongs to the thread and not to the object,
// so a second instance on the same thread takes over the first one's window.
AllocationFailure::AllocationFailure(uint64_t failAt) { window = {true, failAt, 0, false}; }
AllocationFailure::~AllocationFailure() { window.open = false; }
uint64_t AllocationFailure::Count() const { return window.count; }
bool AllocationFailure::Refused() const { return window.refused; }

}  // namespace faults_test

extern "C" {

void* malloc(std::size_t size) {
  if (Refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  return RealMalloc(size);
}

void* realloc(void* p, std::size_t size) {
  // The real realloc does not know arena blocks, so the contents move to a new block. This
  // precedes Refuse because malloc does the counting here.
  if (InArena(p)) {
    void* moved = malloc(size);
    if (moved) std::memcpy(moved, p, size);
    return moved;
  }
  // A refusal leaves p allocated and unchanged, as callers of realloc expect on failure.
  if (Refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  Resolve();
  return real.realloc(p, size);
}

void free(void* p) {
  // Arena space is never reclaimed, and its blocks must not reach the real free.
  if (!p || InArena(p)) return;
  Resolve();
  real.free(p);
}

}  // extern "C"

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  // AllocateAligned returns null for a refusal and for real exhaustion alike; the throwing forms
  // turn both into bad_alloc.
  if (void* p = AllocateAligned(size, std::size_t(alignment))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, std::size_t(alignment))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, std::size_t(alignment));
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// The aligned forms cannot use std::free directly, because p lies inside the real block and not at
// its start.
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  FreeAligned(p);
}
