// The shape of every side-by-side workload, and the two ways the program times them:
// alone under the benchmark's timer (with its allocations counted), and in pairs, where
// the workload and its reference take turns in short blocks so that both see the same
// machine (a shared machine's load and clock move within seconds, not within a block).
#pragma once

#include <benchmark/benchmark.h>

namespace peers {

// Made once with everything it uses; Step runs one iteration.
class Workload {
 public:
  virtual ~Workload() = default;
  // Why the workload cannot run (its objects could not be made), or null.
  virtual const char* Missing() const { return nullptr; }
  virtual void Step() = 0;
  // After the last step: waits for what the iterations queued (OpenGL).
  virtual void Finish() {}
};

// The workload's steps under the benchmark's timer; counter allocs_per_iter.
void Run(benchmark::State& state, Workload& workload);

// Blocks of steps of ours, then of reference, for every benchmark iteration, each block
// about 0.2 ms long and timed on the thread's CPU clock; counters ours_ns and ref_ns (per
// step) and ratio (ours / reference).
void RunPaired(benchmark::State& state, Workload& ours, Workload& reference);

template <class W>
void Alone(benchmark::State& state) {
  W workload;
  Run(state, workload);
}

template <class Ours, class Reference>
void Paired(benchmark::State& state) {
  Ours ours;
  Reference reference;
  RunPaired(state, ours, reference);
}

}  // namespace peers
