#include "peers_workload.h"

#include "../allocation_count.h"

#include <time.h>

namespace peers {

namespace {

// A block lasts about this long: long enough for the clock's cost to vanish and for a
// workload to find its data in the caches again after the other one's block, short enough
// for the machine to stay the same across a pair of blocks.
constexpr double kBlockNanoseconds = 200e3;

double ThreadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

double TimeBlock(Workload& workload, int steps) {
  const double start = ThreadNanoseconds();
  for (int i = 0; i < steps; ++i) workload.Step();
  return ThreadNanoseconds() - start;
}

// The steps of a block of the workload, from a trial block.
int BlockSteps(Workload& workload) {
  constexpr int kTrial = 64;
  const double perStep = TimeBlock(workload, kTrial) / kTrial;
  const double steps = perStep > 0 ? kBlockNanoseconds / perStep : kTrial;
  return steps < 16 ? 16 : steps > 1e6 ? 1000000 : int(steps);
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
  const int oursSteps = BlockSteps(ours), referenceSteps = BlockSteps(reference);
  double oursNs = 0, referenceNs = 0;
  for (auto _ : state) {
    oursNs += TimeBlock(ours, oursSteps);
    referenceNs += TimeBlock(reference, referenceSteps);
  }
  ours.Finish();
  reference.Finish();
  const double n = double(state.iterations());
  const double oursPerStep = oursNs / (n * oursSteps);
  const double referencePerStep = referenceNs / (n * referenceSteps);
  state.counters["ours_ns"] = oursPerStep;
  state.counters["ref_ns"] = referencePerStep;
  state.counters["ratio"] = referencePerStep > 0 ? oursPerStep / referencePerStep : 0;
}

}  // namespace peers
