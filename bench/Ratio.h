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

}  // namespace kfbench
