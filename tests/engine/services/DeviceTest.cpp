// The device's date: the system's clock in a player's window, read at each call, or game time in a
// deterministic run; a script or the date keys may shift it by any number of years.
#include <gtest/gtest.h>

#include <ctime>
#include <iterator>
#include <limits>
#include <random>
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

// The system's clocks as a test sets them: the wall clock the player may change, and a steady one.
struct FakeClocks {
  std::time_t wall = 0;
  double steady = 1000;
  FakeClocks() { wall = at(2030, 6, 15, 12); }
  static std::time_t at(int y, int mo, int d, int h) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  }
  void pass(int seconds) {  // time goes by
    wall += seconds;
    steady += seconds;
  }
  void attach(Device& d) {
    d.setSystemClock([this] { return wall; }, [this] { return steady; });
  }
};

std::string text(const LocalDate& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute);
  return buf;
}

// On the system's clock the date is read at each call: the player's change of the computer's date
// while the game runs is seen at once. A set date (--date, F7 / F8) is an offset from that clock:
// it runs on with it, jumps with it, and F7 then F8 give back the system's date exactly.
TEST(DeviceDate, OnTheSystemClockTheDateFollowsItAndASetDateKeepsItsOffset) {
  struct Case {
    const char* name;
    std::vector<int> shifts;  // F7 / F8 presses, in years
    bool setDate;             // --date 2020-02-29 first
    int passSeconds;          // then the clock runs
    int jumpYears;            // then the player sets the computer's date (on the 15 June)
    const char* want;
  };
  const Case cases[] = {
      {"system", {}, false, 0, 0, "2030-06-15 12:00"},
      {"system, an hour on", {}, false, 3600, 0, "2030-06-15 13:00"},
      {"system set a year back", {}, false, 0, -1, "2029-06-15 12:00"},
      {"F7", {-1}, false, 0, 0, "2029-06-15 12:00"},
      {"F7, a day on", {-1}, false, 86400, 0, "2029-06-16 12:00"},
      {"F7, system set a year back", {-1}, false, 0, -1, "2028-06-15 12:00"},
      {"F7 then F8", {-1, 1}, false, 0, 0, "2030-06-15 12:00"},
      {"--date, an hour on", {}, true, 3600, 0, "2020-02-29 13:00"},
      {"--date then F7", {-1}, true, 0, 0, "2019-02-28 12:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClocks clocks;
    Device d;
    d.setClockSource(nullptr);
    clocks.attach(d);
    if (c.setDate) d.setDate(2020, 2, 29);
    for (int years : c.shifts) d.shiftYears(years);
    clocks.pass(c.passSeconds);
    if (c.jumpYears) clocks.wall = FakeClocks::at(2030 + c.jumpYears, 6, 15, 12);
    EXPECT_EQ(text(d.now()), c.want);
  }
}

// In a deterministic run game time drives the date and the system's clock is not read; going back
// to the system's clock keeps the date shown, which is the system's when none was set.
TEST(DeviceDate, GameTimeDrivesTheDateUntilTheSystemClockIsTakenBack) {
  FakeClocks clocks;
  double game = 0;
  Device d;
  clocks.attach(d);
  d.setClockSource([&] { return game; });
  EXPECT_EQ(text(d.now()), "2030-06-15 12:00");
  clocks.wall = FakeClocks::at(2029, 6, 15, 12);  // not seen
  game = 120;
  EXPECT_EQ(text(d.now()), "2030-06-15 12:02");
  d.setClockSource(nullptr);  // no date set: the system's
  EXPECT_EQ(text(d.now()), "2029-06-15 12:00");

  d.setClockSource([&] { return game; });
  d.setDate(2031, 1, 1);
  game = 180;
  EXPECT_EQ(text(d.now()), "2031-01-01 12:01");
  d.setClockSource(nullptr);  // a set date stays as shown, then runs on the system's clock
  EXPECT_EQ(text(d.now()), "2031-01-01 12:01");
  clocks.pass(60);
  EXPECT_EQ(text(d.now()), "2031-01-01 12:02");
}

// A recorder writes a `date` line when the count moves: a jump of the computer's date counts, the
// clock running on or a small correction does not, nor anything on game time.
TEST(DeviceDate, AJumpOfTheSystemClockCountsAsAChangeOfDate) {
  FakeClocks clocks;
  Device d;
  d.setClockSource(nullptr);
  clocks.attach(d);
  unsigned n = d.dateChanges();
  clocks.pass(86400 * 3);
  EXPECT_EQ(d.dateChanges(), n);
  clocks.wall -= 2;  // corrected by the network
  EXPECT_EQ(d.dateChanges(), n);
  clocks.wall = FakeClocks::at(2029, 6, 15, 12);
  EXPECT_EQ(d.dateChanges(), n + 1);
  EXPECT_EQ(d.dateChanges(), n + 1);  // once
  d.shiftYears(-1);
  EXPECT_EQ(d.dateChanges(), n + 2);

  double game = 0;
  d.setClockSource([&] { return game; });
  clocks.wall = FakeClocks::at(2020, 6, 15, 12);
  EXPECT_EQ(d.dateChanges(), n + 2);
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

namespace kf {
namespace {

// Full screen: the backend applies a change or refuses it (a window that keeps its shape), and the
// game hears of every change that happened, whoever made it; the opening state tells no one.
TEST(DeviceFullscreen, AChangeGoesThroughTheBackendAndTheGameHearsOfIt) {
  Device d;
  std::vector<bool> applied, heard;
  bool refuse = false;
  d.windowMode = [&](bool on) {
    if (refuse) return false;
    applied.push_back(on);
    return true;
  };
  d.onFullscreen = [&](bool on) { heard.push_back(on); };
  d.startFullscreen(true);
  EXPECT_TRUE(d.fullscreen());
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(d.setFullscreen(true)) << "already so: nothing to do";
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(d.setFullscreen(false));
  EXPECT_FALSE(d.fullscreen());
  refuse = true;
  EXPECT_FALSE(d.setFullscreen(true));
  EXPECT_FALSE(d.fullscreen());
  EXPECT_EQ(applied, std::vector<bool>{false});
  EXPECT_EQ(heard, std::vector<bool>{false});
  // Headless: no backend, a value only.
  Device h;
  h.onFullscreen = [&](bool on) { heard.push_back(on); };
  EXPECT_TRUE(h.setFullscreen(true));
  EXPECT_TRUE(h.fullscreen());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
// A seed draws the same numbers on every build: the draws are the game's own, and on the desktop
// exactly what the GNU library's distributions drew before, so every recorded play still plays.
TEST(DeviceRandom, ASeedDrawsWhatTheDesktopsLibraryDrew) {
#if defined(__GLIBCXX__)
  for (uint32_t seed : {1u, 12345u, 0xDEADBEEFu}) {
    Device d;
    d.seed(seed);
    std::mt19937 ref(seed);
    struct Ints {
      int min, max;
    };
    const Ints ints[] = {{0, 2},
                         {0, 7},
                         {-5, 5},
                         {3, 4},
                         {-1000, 999},
                         {0, 1 << 30},
                         {std::numeric_limits<int>::min(), 0}};
    for (int round = 0; round < 2000; ++round) {
      ASSERT_EQ(d.value(), std::uniform_real_distribution<float>(0.0f, 1.0f)(ref)) << round;
      const Ints& r = ints[round % std::size(ints)];
      ASSERT_EQ(d.range(r.min, r.max), std::uniform_int_distribution<int>(r.min, r.max - 1)(ref))
          << r.min << " " << r.max;
      ASSERT_EQ(d.range(-2.5f, 7.25f), std::uniform_real_distribution<float>(-2.5f, 7.25f)(ref));
    }
  }
#else
  GTEST_SKIP() << "the draws are compared with the GNU library's";
#endif
}

}  // namespace kf
