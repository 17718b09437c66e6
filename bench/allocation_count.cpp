// The replaced global allocation functions of allocation_count.h. Every form of operator
// new counts and takes its memory from malloc (aligned_alloc for over-aligned types);
// every operator delete gives it back to free.
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

// Each thread has its own count, so the increments need no lock or atomic. Zero is a constant
// initial value, which lets allocations made before main count too. Deletes do not lower it.
thread_local uint64_t allocations = 0;

// The count rises before malloc runs, so a request that fails is counted as well.
void* Allocate(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which OrThrow would turn into bad_alloc; asking for one byte gives
  // a zero-size new a real pointer.
  return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  ++allocations;
  const std::size_t a = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (size + a - 1) / a * a;
  // With alignment 64, a size of 100 becomes 163 / 64 * 64 = 128. A size of 0 rounds to 0, so one
  // whole alignment unit is requested instead.
  return std::aligned_alloc(a, rounded ? rounded : a);
}

// Only the throwing forms pass through here; the nothrow forms return the null to their caller.
void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace bench {
uint64_t AllocationCount() { return allocations; }
}  // namespace bench

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// free also takes memory from aligned_alloc, so the aligned forms need no release path of their
// own.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
