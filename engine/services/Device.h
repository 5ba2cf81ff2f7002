// What the game asks of the device it runs on. Each value is real where the
// machine has it and can be set by a backend, a setting or a play script.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <random>
#include <string>

namespace kf {

struct LocalDate {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// An address a browser may be handed: http:// or https://, no blank or control character (so no
// second argument and no line of a log can hide in it).
bool isWebAddress(const std::string& url);

class Device {
 public:
  Device();

  // "ru", "en", ...: the two-letter code of the system language.
  std::string systemLanguage() const { return language_; }
  void setSystemLanguage(std::string code) { language_ = std::move(code); }

  // The local date and time. A set date keeps the clock running from it.
  // Years stay within kMinYear..kMaxYear: a date set or shifted past them
  // stops at the nearer one (a script's `date +2147483647y` included).
  static constexpr int kMinYear = 1, kMaxYear = 9999;
  LocalDate now() const;
  void setDate(int year, int month, int day);
  // The date and the time of day at once (a recording's start).
  void setDateTime(const LocalDate& d);
  // Counts the dates set or shifted, so a recorder can tell a change of date from the clock
  // running past midnight.
  unsigned dateChanges() const { return dateChanges_; }
  void shiftYears(int years);  // the simulated date a year back or on
  // Game time drives the clock in deterministic (headless) runs.
  void setClockSource(std::function<double()> secondsSinceStart) {
    clock_ = std::move(secondsSinceStart);
  }

  // Screen brightness, 0 to 255 (the phone's scale).
  float brightness() const { return brightness_; }
  void setBrightness(float level) { brightness_ = level; }

  // Web links: only a plain http:// or https:// address (isWebAddress) is logged and handed to
  // the backend's opener, which starts the browser without a shell; anything else is refused
  // with one error line. The game passes its own addresses in: the engine knows none of them.
  // False when refused.
  bool openUrl(const std::string& url);
  std::function<void(const std::string&)> urlOpener;  // set by the backend
  // The last address let through ("" when none yet), for checks and play scripts.
  const std::string& lastUrl() const { return lastUrl_; }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void clearQuit() { quitRequested_ = false; }

  // Random numbers; seeded for repeatable runs, with kDefaultSeed unless told.
  static constexpr uint32_t kDefaultSeed = 12345;
  void seed(uint32_t s) { rng_.seed(s); }
  float value();                // [0, 1)
  int range(int min, int max);  // [min, max)
  float range(float min, float max);

 private:
  std::string language_ = "en";
  std::string lastUrl_;
  std::time_t base_ = 0;  // local time at clock second 0
  double baseClock_ = 0;
  std::function<double()> clock_;
  float brightness_ = 128;
  bool quitRequested_ = false;
  std::mt19937 rng_{kDefaultSeed};
  unsigned dateChanges_ = 0;
};

}  // namespace kf
