#include "engine/services/Device.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "engine/core/Log.h"

namespace kf {

Device::Device() { base_ = std::time(nullptr); }

LocalDate Device::now() const {
  double secs = clock_ ? clock_() : 0;
  std::time_t t = base_ + std::time_t(secs - baseClock_);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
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
  tm.tm_isdst = -1;
  errno = 0;
  std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1) && errno != 0) {
    log::warn("the date " + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
              std::to_string(d.day) + " cannot be set; the date stays");
    return;
  }
  base_ = t;
  baseClock_ = clock_ ? clock_() : 0;
  ++dateChanges_;
}

void Device::shiftYears(int years) {
  LocalDate d = now();
  int day = d.day;
  // 29 February a year off lands on the 28th.
  if (d.month == 2 && day == 29) day = 28;
  // In 64 bits: a shift of 2147483647 years must not wrap around.
  const long long year = std::clamp<long long>((long long)d.year + years, kMinYear, kMaxYear);
  setDate(int(year), d.month, day);
}

bool isWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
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

float Device::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

int Device::range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(rng_);
}

float Device::range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(rng_);
}

}  // namespace kf
