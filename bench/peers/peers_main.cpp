// The side-by-side program: every workload of peers_*.cpp on one headless context, alone
// and in pairs with its reference, then a table of each Stratix figure against its
// reference (bare GL/GLU, its own arithmetic, glm, VTK) with the target of each ratio, and
// the allocations per iteration of every workload.
//
// Times are the benchmark thread's CPU time (every workload runs on that thread: the
// fixed-function matrix calls are made by the driver in the calling thread). The ratios
// come from the pairs, whose two workloads take turns in blocks of steps, so that a
// machine busy with other work disturbs both alike. With --benchmark_repetitions the
// medians are used, and +-% is the standard deviation of the repetitions over their mean.
#include "peers_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Statistic {
  double median = 0, mean = 0, stddev = 0;
  bool seen = false;
  double Spread() const { return mean > 0 ? 100 * stddev / mean : 0; }
};

struct Figures {
  Statistic time, ours, reference, ratio;
  double allocations = -1;  // per iteration; -1 when not counted
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      Figures& f = figures_[run.run_name.function_name];
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      const std::string kind = aggregate ? run.aggregate_name : "median";
      if (aggregate && kind != "median" && kind != "mean" && kind != "stddev") continue;
      // A single run stands for its own median (and mean) while there are no aggregates.
      if (!aggregate && f.time.seen) continue;
      Take(f.time, kind, run.GetAdjustedCPUTime(), !aggregate);
      Take(f.ours, kind, Counter(run, "ours_ns"), !aggregate);
      Take(f.reference, kind, Counter(run, "ref_ns"), !aggregate);
      Take(f.ratio, kind, Counter(run, "ratio"), !aggregate);
      if (kind == "median") f.allocations = Counter(run, "allocs_per_iter", -1);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nStratix against its references (CPU ns per iteration; ratios from the pairs)\n");
    std::printf("  %-31s %8s %9s  %-27s %7s %6s  %s\n", "workload", "Stratix", "reference", "",
                "ratio", "+-%", "target");
    Row("perspective frame", "PerspectiveFrame_BareGl", "bare GL/GLU", false, "<= 1.3");
    Row("perspective frame", "PerspectiveFrame_Glm", "glm", false, "");
    Row("perspective frame", "PerspectiveFrame_Vtk", "VTK (VTK / Stratix)", true, "");
    Row("orthographic frame", "OrthoFrame_BareGl", "bare GL", false, "<= 1.5");
    Row("orthographic frame", "OrthoFrame_Glm", "glm", false, "");
    Row("camera keyframe frame, eased", "EasedKeyframeFrame_Arithmetic", "its arithmetic", false,
        "<= 3");
    Row("camera keyframe frame, eased", "EasedKeyframeFrame_VtkSpline",
        "VTK spline (VTK / Stratix)", true, ">= 10");
    Row("camera keyframe frame, linear", "LinearKeyframeFrame_VtkLinear", "VTK linear", false,
        "<= 1");
    Row("camera keyframe frame, linear", "LinearKeyframeFrame_Arithmetic", "its arithmetic", false,
        "");
    Row("camera keyframe frame, linear", "LinearKeyframeFrame_GlmMix", "glm mix", false, "");
    Row("GetRay", "GetRay_Glu", "two gluUnProject", false, "<= 1.5");
    Row("GetRay", "GetRay_Glm", "two glm::unProject", false, "");
    Row("camera Save + Load", "SaveLoad_VtkGetters", "VTK getters/setters", false, "<= 2");
    Row("camera Save + Load, ortho", "SaveLoadOrtho_VtkGetters", "VTK getters/setters", false, "");

    std::printf("\nAlone (CPU ns per iteration) and allocations per iteration\n");
    for (const auto& [name, f] : figures_) {
      if (name.rfind("BM_Pair_", 0) == 0) continue;
      std::printf("  %-38s %9.1f %6.1f%%  %6.2f\n", name.c_str(), f.time.median, f.time.Spread(),
                  f.allocations);
    }
  }

 private:
  static double Counter(const Run& run, const char* name, double none = 0) {
    const auto c = run.counters.find(name);
    return c == run.counters.end() ? none : double(c->second);
  }
  static void Take(Statistic& s, const std::string& kind, double value, bool single) {
    if (kind == "median") s.median = value;
    if (kind == "mean" || single) s.mean = value;
    if (kind == "stddev") s.stddev = value;
    s.seen = true;
  }
  // inverse: the reference's time over Stratix's (how many times faster Stratix is).
  void Row(const char* what, const std::string& pair, const char* reference, bool inverse,
           const char* target) {
    const auto found = figures_.find("BM_Pair_" + pair);
    if (found == figures_.end() || found->second.ratio.median <= 0)
      return (void)std::printf("  %-31s not measured (%s)\n", what, reference);
    const Figures& f = found->second;
    const double ratio = inverse ? 1 / f.ratio.median : f.ratio.median;
    std::printf("  %-31s %8.1f %9.1f  %-27s %7.2f %6.1f  %s\n", what, f.ours.median,
                f.reference.median, reference, ratio, f.ratio.Spread(), target);
  }

  std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!peers::SetUp()) {
    std::fprintf(stderr, "peers_bench: no headless context, scratch registry or scene\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  peers::TearDown();
  return 0;
}
