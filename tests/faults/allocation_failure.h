// Allocation failure on demand, for the allocation-failure test program only: that program
// links allocation_failure.cpp, which replaces operator new / new[] (every form) and
// malloc / realloc for the whole process. While an AllocationFailure lives, the allocations
// of the calling thread are counted and the n-th one fails (operator new throws
// std::bad_alloc, the nothrow forms and malloc return null). Other threads, and the calling
// thread outside that window, allocate as usual. With STRATIX_FAULT_TRACE set, each refused
// allocation's call stack goes to stderr.
#pragma once

#include <cstdint>

namespace faults_test {

class AllocationFailure {
 public:
  // failAt 0: count only.
  explicit AllocationFailure(uint64_t failAt);
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  // Allocations asked for so far in the window, the failed ones included.
  uint64_t Count() const;
  // Whether an allocation was refused.
  bool Refused() const;
};

}  // namespace faults_test
