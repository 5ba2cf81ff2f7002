// The benchmarks' main: runs them, then prints every side-by-side ratio and
// exits non-zero when one is above its limit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Ratio.h"

namespace kfbench {

namespace {
std::vector<Ratio>& ratios() {
  static std::vector<Ratio> list;
  return list;
}
bool gBrief = false;

// A benchmark that stops with an error measured nothing: that fails the run as a ratio over its
// limit would.
class CountingReporter : public benchmark::ConsoleReporter {
 public:
  int errors = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred) ++errors;
    ConsoleReporter::ReportRuns(runs);
  }
};
}  // namespace

void reportRatio(const Ratio& r) {
  // Replaced in place, so the first report under a name fixes its printing order.
  for (Ratio& x : ratios())
    if (x.name == r.name) {
      x = r;
      return;
    }
  ratios().push_back(r);
}

bool brief() { return gBrief; }

}  // namespace kfbench

namespace kfbench {
int bareWindow(int w, int h);  // StartBench.cpp
}

int main(int argc, char** argv) {
  // The start-up benchmark's yardstick: this program as a bare window.
  if (argc == 2 && std::strcmp(argv[1], "--bare-window") == 0)
    return kfbench::bareWindow(1280, 720);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_min_time", 20) == 0) kfbench::gBrief = true;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kfbench::CountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  int failed = reporter.errors;
  if (failed) std::printf("FAIL: %d benchmark(s) stopped with an error\n", failed);
  // Milliseconds, or microseconds below one.
  auto time = [](double ms) {
    char s[32];
    std::snprintf(s, sizeof s, ms < 1 ? "%.2f us" : "%.2f ms", ms < 1 ? ms * 1000 : ms);
    return std::string(s);
  };
  for (const kfbench::Ratio& r : kfbench::ratios()) {
    std::printf("%s: engine %s, %s %s, ratio %.3f (limit %.2f)\n", r.name.c_str(),
                time(r.ms).c_str(), r.yardstick.c_str(), time(r.yardstickMs).c_str(), r.ratio,
                r.limit);
    if (r.ratio > r.limit) {
      std::printf("FAIL: %s: ratio %.3f is above its limit %.2f\n", r.name.c_str(), r.ratio,
                  r.limit);
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
