// The device's simulated date: a script or the date keys may shift it by any number of years.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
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

// A web link reaches the backend's opener only as a plain http(s) address; the rest is refused
// with one error line, masked so that it cannot write lines of its own into the log.
TEST(DeviceWebLink, OnlyPlainWebAddressesAreLoggedAndHandedOn) {
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=a.b.c", true},
      {"http://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://a.org/ x", false},
      {"https://a.org/\nerror: forged", false},
      {"HTTPS://a.org", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::pair<log::Level, std::string>> lines;
    log::setSink([&](log::Level l, const std::string& s) { lines.emplace_back(l, s); });
    Device d;
    std::vector<std::string> handed;
    d.urlOpener = [&](const std::string& u) { handed.push_back(u); };
    EXPECT_EQ(d.openUrl(c.url), c.opens);
    log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    if (c.opens) {
      EXPECT_EQ(handed, std::vector<std::string>{c.url});
      EXPECT_EQ(d.lastUrl(), c.url);
      EXPECT_EQ(lines[0].first, log::Level::Info);
      EXPECT_EQ(lines[0].second, "open url " + c.url);
    } else {
      EXPECT_TRUE(handed.empty());
      EXPECT_EQ(d.lastUrl(), "");
      EXPECT_EQ(lines[0].first, log::Level::Error);
      EXPECT_EQ(lines[0].second.find('\n'), std::string::npos);
    }
  }
}

// Without a backend (a test, a headless tool) a link is only logged and remembered.
TEST(DeviceWebLink, WithoutAnOpenerTheLinkIsOnlyLogged) {
  Device d;
  EXPECT_TRUE(d.openUrl("https://example.org/a"));
  EXPECT_FALSE(d.openUrl("ftp://example.org/b"));
  EXPECT_EQ(d.lastUrl(), "https://example.org/a");
}

}  // namespace
