// The device's simulated date: a script or the date keys may shift it by any number of years.
#include <gtest/gtest.h>

#include <limits>

#include "engine/services/Device.h"

using namespace kf;

namespace {

// Years stop at the ends of the calendar the game shows (1..9999), never wrapping around.
TEST(DeviceDate, YearsSetOrShiftedPastTheCalendarStopAtItsEnds) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int setYear;  // 0: shift from 2024 instead
    int shift;
    int want;
  };
  const Case cases[] = {
      {0, 1, 2025},
      {0, -1, 2023},
      {0, kMax, Device::kMaxYear},
      {0, kMin, Device::kMinYear},
      {0, 9000, Device::kMaxYear},
      {kMax, 0, Device::kMaxYear},
      {kMin, 0, Device::kMinYear},
      {-5, 0, Device::kMinYear},
      {9999, 1, Device::kMaxYear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.setYear) + " " + std::to_string(c.shift));
    Device d;
    d.setDate(2024, 6, 15);
    if (c.setYear) d.setDate(c.setYear, 6, 15);
    if (c.shift) d.shiftYears(c.shift);
    LocalDate now = d.now();
    EXPECT_EQ(now.year, c.want);
    EXPECT_EQ(now.month, 6);
    EXPECT_EQ(now.day, 15);
  }
}

}  // namespace
