// Side-by-side figures: a benchmark that times the engine against a yardstick
// in the same run (bare Box2D, or loading against unloading) reports the
// ratio here. The benchmarks' main prints every ratio after the run and fails
// when one is above its limit; the limits are generous, so that only a real
// regression (a cost grown by half or more) fails on a noisy machine.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace kfbench {

struct Ratio {
  std::string name;
  double ms = 0, yardstickMs = 0;  // medians of the paired runs
  double ratio = 0;                // the median of the pairs' ratios
  double limit = 0;
  std::string yardstick;  // what the engine was held against
};

// Reports one ratio; a second report under the same name replaces the first.
void reportRatio(const Ratio& r);

// Whether the run was asked to be brief (`--benchmark_min_time` given: `make check`).
bool brief();
// How many pairs of runs a side-by-side benchmark makes: fewer when brief.
inline int pairs() { return brief() ? 3 : 7; }

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Reports the ratio of paired runs from their times (the engine's, the yardstick's) and the
// pairs' own ratios, each as its median; returns that ratio.
inline double reportMedians(const std::string& name, const std::vector<double>& mine,
                            const std::vector<double>& yardstick, const std::vector<double>& ratio,
                            double limit, const std::string& against) {
  Ratio r;
  r.name = name;
  r.ms = median(mine);
  r.yardstickMs = median(yardstick);
  r.ratio = median(ratio);
  r.limit = limit;
  r.yardstick = against;
  reportRatio(r);
  return r.ratio;
}

}  // namespace kfbench
