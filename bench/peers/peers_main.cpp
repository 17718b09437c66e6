// The side-by-side program: every workload of peers_*.cpp on one headless context, then a
// table of each Stratix figure against its reference (bare GL/GLU, its own arithmetic,
// VTK), with the target of each ratio. With --benchmark_repetitions the medians are used,
// and +-% is the standard deviation of the repetitions over their mean. The figures are
// the benchmark thread's CPU time, which a machine busy with other work disturbs less
// than the wall clock (every workload runs on that thread: the fixed-function matrix
// calls are made by the driver in the calling thread).
#include "peers_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Figure {
  double ns = 0;
  double allocations = -1;  // per iteration; -1 when not counted
  bool median = false;
  double mean = 0, stddev = 0;  // of the repetitions, when there are several
  // The spread of the repetitions as a percentage of their mean (0 for a single run).
  double Spread() const { return mean > 0 ? 100 * stddev / mean : 0; }
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      const bool median = aggregate && run.aggregate_name == "median";
      Figure& f = figures_[run.run_name.function_name];
      if (aggregate && run.aggregate_name == "mean") f.mean = run.GetAdjustedCPUTime();
      if (aggregate && run.aggregate_name == "stddev") f.stddev = run.GetAdjustedCPUTime();
      if (aggregate && !median) continue;
      if (f.median && !median) continue;
      f.ns = run.GetAdjustedCPUTime();
      const auto a = run.counters.find("allocs_per_iter");
      f.allocations = a == run.counters.end() ? -1 : double(a->second);
      f.median = median;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nStratix against its references (CPU time per iteration, ns; %s)\n",
                anyMedian() ? "medians" : "single runs");
    std::printf("  %-34s %9s %6s %9s %6s  %-26s %7s  %s\n", "workload", "Stratix", "+-%",
                "ref", "+-%", "reference", "ratio", "target");
    Row("perspective frame", "BM_PerspectiveFrame_Stratix", "BM_PerspectiveFrame_BareGl",
        "bare GL/GLU", "<= 1.3");
    Row("perspective frame", "BM_PerspectiveFrame_Stratix", "BM_PerspectiveFrame_Glm", "glm", "");
    Inverse("perspective frame", "BM_PerspectiveFrame_Stratix", "BM_PerspectiveFrame_Vtk",
            "VTK (VTK / Stratix)", "");
    Row("orthographic frame", "BM_OrthoFrame_Stratix", "BM_OrthoFrame_BareGl", "bare GL",
        "<= 1.5");
    Row("orthographic frame", "BM_OrthoFrame_Stratix", "BM_OrthoFrame_Glm", "glm", "");
    Row("camera keyframe frame, eased", "BM_EasedKeyframeFrame_Stratix",
        "BM_EasedKeyframeFrame_Arithmetic", "its arithmetic", "<= 3");
    Inverse("camera keyframe frame, eased", "BM_EasedKeyframeFrame_Stratix",
            "BM_EasedKeyframeFrame_VtkSpline", "VTK spline (VTK / Stratix)", ">= 10");
    Row("camera keyframe frame, linear", "BM_LinearKeyframeFrame_Stratix",
        "BM_LinearKeyframeFrame_VtkLinear", "VTK linear", "<= 1");
    Row("camera keyframe frame, linear", "BM_LinearKeyframeFrame_Stratix",
        "BM_LinearKeyframeFrame_Arithmetic", "its arithmetic", "");
    Row("camera keyframe frame, linear", "BM_LinearKeyframeFrame_Stratix",
        "BM_LinearKeyframeFrame_GlmMix", "glm mix", "");
    Row("GetRay", "BM_GetRay_Stratix", "BM_GetRay_Glu", "two gluUnProject", "<= 1.5");
    Row("GetRay", "BM_GetRay_Stratix", "BM_GetRay_Glm", "two glm::unProject", "");
    Row("camera Save + Load", "BM_SaveLoad_Stratix", "BM_SaveLoad_VtkGetters",
        "VTK getters/setters", "<= 2");
    Row("camera Save + Load, ortho", "BM_SaveLoad_StratixOrtho", "BM_SaveLoad_VtkGetters",
        "VTK getters/setters", "");

    std::printf("\nAllocations per iteration\n");
    for (const auto& [name, f] : figures_)
      if (f.allocations >= 0) std::printf("  %-40s %6.2f\n", name.c_str(), f.allocations);
  }

 private:
  bool anyMedian() const {
    for (const auto& entry : figures_)
      if (entry.second.median) return true;
    return false;
  }
  const Figure* Find(const std::string& name) const {
    const auto f = figures_.find(name);
    return f == figures_.end() ? nullptr : &f->second;
  }
  void Print(const char* what, const Figure* ours, const Figure* theirs, const char* reference,
             double ratio, const char* target) {
    std::printf("  %-34s %9.1f %6.1f %9.1f %6.1f  %-26s %7.2f  %s\n", what, ours->ns,
                ours->Spread(), theirs->ns, theirs->Spread(), reference, ratio, target);
  }
  // ours / theirs.
  void Row(const char* what, const char* ours, const char* theirs, const char* reference,
           const char* target) {
    const Figure *o = Find(ours), *t = Find(theirs);
    if (!o || !t || t->ns <= 0) return (void)std::printf("  %-34s not measured\n", what);
    Print(what, o, t, reference, o->ns / t->ns, target);
  }
  // theirs / ours: how many times faster Stratix is.
  void Inverse(const char* what, const char* ours, const char* theirs, const char* reference,
               const char* target) {
    const Figure *o = Find(ours), *t = Find(theirs);
    if (!o || !t || o->ns <= 0) return (void)std::printf("  %-34s not measured\n", what);
    Print(what, o, t, reference, t->ns / o->ns, target);
  }

  std::map<std::string, Figure> figures_;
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
