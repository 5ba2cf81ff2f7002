// Frame pacing on a made-up clock: a late frame is shown at once and costs
// the next one nothing; on time, frames keep a steady period.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/FramePacer.h"

namespace kf {
namespace {

constexpr double kPeriod = 1.0 / 60;

// Runs frames that each take `work` seconds before asking to be shown, and
// returns the times they are shown at.
std::vector<double> shown(const std::vector<double>& work, int fps = 60) {
  FramePacer p;
  double now = 100;
  std::vector<double> out;
  for (double w : work) {
    now += w;
    now += p.wait(now, fps);
    out.push_back(now);
  }
  return out;
}

TEST(FramePacer, QuickFramesKeepOnePeriodApart) {
  auto t = shown({0.001, 0.002, 0.010, 0.0, 0.016});
  for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], kPeriod, 1e-9) << i;
  auto t30 = shown({0.001, 0.001, 0.001}, 30);
  EXPECT_NEAR(t30[2] - t30[1], 1.0 / 30, 1e-9) << "the target rate sets the period";
}

TEST(FramePacer, ALateFrameIsShownAtOnceAndTheNextGetsAWholePeriod) {
  struct Case {
    const char* what;
    std::vector<double> work;
    std::vector<double> gaps;  // between frames shown, from the second on
  };
  const Case cases[] = {
      // A machine too slow for the rate runs at its own speed, never frame time + a period.
      {"every frame 25 ms", {0.025, 0.025, 0.025, 0.025}, {0.025, 0.025, 0.025}},
      {"one frame a little late", {0.001, 0.020, 0.001}, {0.020, kPeriod}},
      {"one long stall", {0.001, 0.5, 0.001, 0.001}, {0.5, kPeriod, kPeriod}},
  };
  for (const Case& c : cases) {
    auto t = shown(c.work);
    ASSERT_EQ(t.size(), c.gaps.size() + 1) << c.what;
    for (size_t i = 0; i < c.gaps.size(); ++i)
      EXPECT_NEAR(t[i + 1] - t[i], c.gaps[i], 1e-9) << c.what << ", gap " << i;
  }
}

TEST(FramePacer, NoWaitIsEverLongerThanAPeriodOrNegative) {
  FramePacer p;
  double now = 5;
  for (int i = 0; i < 200; ++i) {
    now += (i * 7919 % 23) / 1000.0;  // 0 to 22 ms of work
    double w = p.wait(now, 60);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, kPeriod + 1e-12);
    now += w;
  }
  p.reset();
  EXPECT_EQ(p.wait(now + 3, 60), 0) << "after a reset the first frame is due at once";
}

}  // namespace
}  // namespace kf
