// Counting the allocations of a hot path: a benchmark program that lists
// allocation_count.cpp among its sources has the global operator new replaced by one that
// counts each allocation of the calling thread, then allocates with malloc. Other threads
// (the GL driver's workers, for instance) count for themselves, so a benchmark sees only
// what its own loop allocated.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// The calling thread's allocations since it started.
uint64_t AllocationCount();

// Counts the allocations of the benchmark loop that follows; Report puts the number per
// iteration into the counter "allocs_per_iter".
class AllocationsPerIteration {
 public:
  AllocationsPerIteration() : start_(AllocationCount()) {}
  void Report(benchmark::State& state) const {
    const double n = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["allocs_per_iter"] = double(AllocationCount() - start_) / n;
  }

 private:
  uint64_t start_;
};

}  // namespace bench
