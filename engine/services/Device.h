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

  // The local date and time. With no date set it is the system's, read at each call, so a
  // date the player changes on the computer is seen at once (at the next focus change, say). A
  // set date keeps running from where it was set: it is an offset from the clock it runs on.
  // Years stay within kMinYear..kMaxYear: a date set or shifted past them
  // stops at the nearer one (a script's `date +2147483647y` included).
  static constexpr int kMinYear = 1, kMaxYear = 9999;
  LocalDate now() const;
  void setDate(int year, int month, int day);
  // The date and the time of day at once (a recording's start).
  void setDateTime(const LocalDate& d);
  // Counts the dates set or shifted and the jumps of the system's clock (the player setting the
  // computer's date), so a recorder can tell a change of date from the clock running past
  // midnight. Not const: it looks at the system's clock for a jump first.
  unsigned dateChanges();
  void shiftYears(int years);  // the simulated date a year back or on
  // Game time drives the clock in deterministic (headless) runs: the date then runs on from the
  // system's at the moment this is called (or from the date set) by game seconds, and the system's
  // clock is no longer read. Null goes back to the system's clock (a player's window). Either way
  // the date shown does not move, and with no date set it stays the system's.
  void setClockSource(std::function<double()> secondsSinceStart);
  // The system's clocks, for tests: the wall clock (seconds since the epoch; the player may set
  // it anywhere) and a steady one (seconds, never set), which tells a jump of the first.
  void setSystemClock(std::function<std::time_t()> wall, std::function<double()> steady);
  // A jump of the wall clock past the steady one by more than this is the date being changed;
  // less is the clock being corrected.
  static constexpr double kJumpSeconds = 10;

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

  // Full screen, where there is a window: a change goes to the backend's windowMode, which applies
  // it (false: this window keeps its shape, as while a play is recorded, and nothing changes),
  // then to onFullscreen, the game's keeper of the setting. The backend's own change (F11) comes
  // the same way. Headless it is a value only.
  bool fullscreen() const { return fullscreen_; }
  bool setFullscreen(bool on);
  // The state the window was opened in: no one is told.
  void startFullscreen(bool on) { fullscreen_ = on; }
  std::function<bool(bool)> windowMode;    // set by the backend
  std::function<void(bool)> onFullscreen;  // set by the game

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
  std::time_t clockTime() const;  // the clock the date runs on, now
  void noticeJump();
  // Game clock: the date is base_ + game seconds since baseClock_. System clock: the wall clock
  // + offset_ (0 with no date set).
  std::time_t base_ = 0;
  double baseClock_ = 0;
  std::function<double()> clock_;
  std::time_t offset_ = 0;
  bool dateSet_ = false;
  std::function<std::time_t()> wall_;
  std::function<double()> steady_;
  double drift_ = 0;  // wall - steady at the last look
  float brightness_ = 128;
  bool quitRequested_ = false;
  bool fullscreen_ = false;
  std::mt19937 rng_{kDefaultSeed};
  unsigned dateChanges_ = 0;
};

}  // namespace kf
