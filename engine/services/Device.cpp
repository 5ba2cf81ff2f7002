#include "engine/services/Device.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace kf {

namespace {

std::time_t wallClock() { return std::time(nullptr); }

double steadyClock() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Device::Device() : wall_(wallClock), steady_(steadyClock) {
  base_ = wall_();
  drift_ = double(wall_()) - steady_();
}

// The game clock's seconds are cut to whole ones: 2.9 seconds after baseClock_ the date is base_ +
// 2.
std::time_t Device::clockTime() const {
  if (clock_) return base_ + std::time_t(clock_() - baseClock_);
  return wall_() + offset_;
}

LocalDate Device::now() const {
  std::time_t t = clockTime();
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The date is read before the clock is swapped, because clockTime() depends on clock_. Going back
// to the system's clock restarts drift_, as jumps made meanwhile were not followed and would be
// counted late.
void Device::setClockSource(std::function<double()> secondsSinceStart) {
  const std::time_t shown = clockTime();
  clock_ = std::move(secondsSinceStart);
  if (clock_) {
    base_ = shown;
    baseClock_ = clock_();
  } else {
    offset_ = dateSet_ ? shown - wall_() : 0;
    drift_ = double(wall_()) - steady_();
  }
}

void Device::setSystemClock(std::function<std::time_t()> wall, std::function<double()> steady) {
  const std::time_t shown = clockTime();
  wall_ = wall ? std::move(wall) : wallClock;
  steady_ = steady ? std::move(steady) : steadyClock;
  // Measured afresh with the new pair, so the swap itself does not count as a jump.
  drift_ = double(wall_()) - steady_();
  if (!clock_) offset_ = dateSet_ ? shown - wall_() : 0;
}

// Wall minus steady stays constant until the wall clock is moved. Storing each new drift keeps
// small corrections from adding up: three of 4 seconds are not one jump of 12.
void Device::noticeJump() {
  if (clock_) return;  // the system's clock is not read
  const double drift = double(wall_()) - steady_();
  if (std::abs(drift - drift_) > kJumpSeconds) ++dateChanges_;
  drift_ = drift;
}

unsigned Device::dateChanges() {
  noticeJump();
  return dateChanges_;
}

void Device::setDate(int year, int month, int day) {
  LocalDate cur = now();
  setDateTime({year, month, day, cur.hour, cur.minute, cur.second});
}

void Device::setDateTime(const LocalDate& d) {
  std::tm tm{};
  tm.tm_year = std::clamp(d.year, kMinYear, kMaxYear) - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  // Lets mktime work out whether summer time applies on that date.
  tm.tm_isdst = -1;
  errno = 0;
  std::time_t t = std::mktime(&tm);
  // -1 is also a real time, one second before the epoch, so errno has to tell a failure from it.
  if (t == std::time_t(-1) && errno != 0) {
    log::warn("the date " + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
              std::to_string(d.day) + " cannot be set; the date stays");
    return;
  }
  if (clock_) {
    base_ = t;
    baseClock_ = clock_();
  } else {
    offset_ = t - wall_();
  }
  dateSet_ = true;
  ++dateChanges_;
}

void Device::shiftYears(int years) {
  LocalDate d = now();
  // Left at 29, mktime would roll 29 February 2025 on to 1 March.
  int day = d.day;
  // 29 February a year off lands on the 28th.
  if (d.month == 2 && day == 29) day = 28;
  // In 64 bits: a shift of 2147483647 years must not wrap around.
  const long long year = std::clamp<long long>((long long)d.year + years, kMinYear, kMaxYear);
  setDate(int(year), d.month, day);
}

bool isWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  // The cast matters where char is signed: bytes of 0x80 and up would be negative and count as
  // control characters.
  return std::none_of(url.begin(), url.end(), [](char ch) {
    auto u = static_cast<unsigned char>(ch);
    return u <= 0x20 || u == 0x7F;
  });
}

bool Device::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    // Shown with its control characters masked and cut short: it must not forge lines of the log.
    std::string shown = url.substr(0, 200);
    for (char& ch : shown)
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    log::error("not opening \"" + shown + "\": not a web address");
    return false;
  }
  lastUrl_ = url;
  log::info("open url " + url);
  if (urlOpener) urlOpener(url);
  return true;
}

// The draws are made here, not by the standard distributions, whose algorithms each C++ library
// picks for itself: a seed plays the same game on every build (a browser page's library is
// another). They are the GNU library's, so the desktop's games are the same as they always were.
namespace {

// [0, 1): one 32-bit draw over 2^32, in float.
float canonical(std::mt19937& rng) {
  const float f = float(uint32_t(rng())) / 4294967296.0f;
  return f >= 1.0f ? std::nextafter(1.0f, 0.0f) : f;
}

}  // namespace

float Device::value() { return canonical(rng_); }

int Device::range(int min, int max) {
  if (max <= min) return min;
  // One of `n` values by a 64-bit product, redrawn in the rare case that would favour some.
  const uint32_t n = uint32_t(max - 1) - uint32_t(min) + 1u;
  uint64_t product = uint64_t(uint32_t(rng_())) * n;
  uint32_t low = uint32_t(product);
  if (low < n) {
    const uint32_t threshold = uint32_t(-n) % n;
    while (low < threshold) {
      product = uint64_t(uint32_t(rng_())) * n;
      low = uint32_t(product);
    }
  }
  return int(uint32_t(min) + uint32_t(product >> 32));
}

float Device::range(float min, float max) {
  if (max <= min) return min;
  return canonical(rng_) * (max - min) + min;
}

bool Device::setFullscreen(bool on) {
  if (on == fullscreen_) return true;
  if (windowMode && !windowMode(on)) return false;
  fullscreen_ = on;
  log::debug(on ? "full screen" : "in a window");
  if (onFullscreen) onFullscreen(on);
  return true;
}

}  // namespace kf
