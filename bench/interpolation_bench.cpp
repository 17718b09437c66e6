// Cost of the interpolation arithmetic that runs per property and frame during playback.
#include "animation/keyframes/interpolation.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BezierEase(benchmark::State& state) {
  double t = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stratix::BezierEase(3.0, 17.0, 0.0, 1.0, t));
    t = t < 1.0 ? t + 1e-3 : 0.0;
  }
}
BENCHMARK(BM_BezierEase);

void BM_InterpolateAngle(benchmark::State& state) {
  double t = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stratix::InterpolateAngle(350.0, 10.0, 0.0, 1.0, t));
    t = t < 1.0 ? t + 1e-3 : 0.0;
  }
}
BENCHMARK(BM_InterpolateAngle);

// With neighbours (projected handles) and at the sequence ends (straight handles).
void BM_BezierPoint(benchmark::State& state) {
  const bool ends = state.range(0) != 0;
  const WKSPointZ prev{-10, -10, 0}, p0{0, 0, 0}, p1{10, 0, 2}, next{10, 10, 4};
  double t = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stratix::BezierPoint(prev, p0, p1, next, ends, ends, 0.0, 1.0, t));
    t = t < 1.0 ? t + 1e-3 : 0.0;
  }
}
BENCHMARK(BM_BezierPoint)->Arg(0)->Arg(1)->ArgName("ends");

}  // namespace
