#include "peers_workload.h"

#include "../allocation_count.h"

#include <time.h>

namespace peers {

namespace {

// Steps per block: long enough for the clock's cost to vanish, short enough (tens of
// microseconds) for the machine to stay the same across a pair of blocks.
constexpr int kBlockSteps = 128;

double ThreadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

double TimeBlock(Workload& workload) {
  const double start = ThreadNanoseconds();
  for (int i = 0; i < kBlockSteps; ++i) workload.Step();
  return ThreadNanoseconds() - start;
}

}  // namespace

void Run(benchmark::State& state, Workload& workload) {
  if (const char* missing = workload.Missing()) return state.SkipWithError(missing);
  workload.Step();
  bench::AllocationsPerIteration allocations;
  for (auto _ : state) workload.Step();
  workload.Finish();
  allocations.Report(state);
}

void RunPaired(benchmark::State& state, Workload& ours, Workload& reference) {
  if (const char* missing = ours.Missing()) return state.SkipWithError(missing);
  if (const char* missing = reference.Missing()) return state.SkipWithError(missing);
  ours.Step();
  reference.Step();
  double oursNs = 0, referenceNs = 0;
  for (auto _ : state) {
    oursNs += TimeBlock(ours);
    referenceNs += TimeBlock(reference);
  }
  ours.Finish();
  reference.Finish();
  const double steps = double(state.iterations()) * kBlockSteps;
  state.counters["ours_ns"] = oursNs / steps;
  state.counters["ref_ns"] = referenceNs / steps;
  state.counters["ratio"] = referenceNs > 0 ? oursNs / referenceNs : 0;
}

}  // namespace peers
