// The phone's tricks on a desktop. The puzzles read the screen brightness,
// the local date, the Home key (a loss of focus), the device's tilt and the
// system language; each is real where the machine has it and simulated with
// keys where not, and every change shows briefly on screen. F1 lists them.
//
//   F5 / F6   screen darker / brighter (steps of 16 on the phone's 0..255)
//   F7 / F8   date a year back / on; like a trip to the phone's settings, the
//             game loses focus and gets it back around the change
//   H         the Home key: the window is minimised; coming back gives focus
//   J / L     tilt left / right, I / K tilt forward / back (held: turning);
//             U upright again; a pad's right stick turns it too
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/sdl/Launcher.h"

namespace kf {

class Engine;
class SdlRenderer;

// The two-letter code of the language the environment asks for, as gettext reads it: the
// messages' locale is the first of LC_ALL, LC_MESSAGES and LANG that is set; C or POSIX there
// means the untranslated texts ("en", whatever LANGUAGE says); otherwise the first entry of
// LANGUAGE's list that names a language, else the locale's own. "" when none of the four is
// set: the environment says nothing, and the platform's preferred locales decide.
std::string languageFromEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                    const char* lang);
// The first of the platform's preferred locales (SDL_GetPreferredLocales) that names a language;
// "en" when it names none.
std::string preferredLanguage();
// Device acceleration in g of a device rolled by `rollDeg` (to the right) and
// pitched by `pitchDeg` (top away from the player) from upright in landscape.
Vec3 tiltAcceleration(float rollDeg, float pitchDeg);

// What the overlays say, in one language: the F1 help's title and lines (no
// lines: F1 shows nothing) and the words before the brightness, date and
// tilt readings. The game hands these in; the engine has no words of its own.
struct TrickTexts {
  std::string title;
  std::vector<std::string> lines;
  std::string brightness = "Brightness";
  std::string date = "Date";
  std::string tilt = "Tilt";
  // The F1 help's first line while a play is recorded, and once writing it failed; the file's
  // name follows each.
  std::string recording = "Recording every input to";
  std::string recordingFailed = "Recording stopped, cannot write";
};

class DeviceTricks {
 public:
  explicit DeviceTricks(bool headless);
  ~DeviceTricks();

  // Language, web links, the first brightness reading, the accelerometer.
  void attach(Engine& e, const std::string& languageOverride);
  // The overlays' words, one entry a language.
  void setTexts(std::vector<TrickTexts> t) { texts_ = std::move(t); }
  // Which entry of the texts speaks now (out of range: the first).
  void setLanguage(std::function<int()> f) { language_ = std::move(f); }

  // True when the key was one of the tricks'.
  bool handleKey(const SDL_KeyboardEvent& k, Engine& e, SDL_Window* w);
  // The window's real focus changed.
  void focusChanged(bool focused);
  // Once a frame: the backlight, the turning device, coming back from Home.
  void frame(Engine& e, float dt, Vec2 rightStick, SDL_Window* w);
  // The brief indicators and the F1 help, over the picture.
  void draw(SdlRenderer& r, Vec2 screen, const Engine& e);
  // The F1 help says that a play is being recorded into `file` (empty: none), or that writing
  // it failed.
  void setRecording(std::string file, bool failed) {
    recordFile_ = std::move(file);
    recordFailed_ = failed;
  }
  // The lines the F1 help shows now, the recording's first.
  std::vector<std::string> helpLines() const;
  // Collects the openers that have ended (frame does it too).
  void reapChildren() { launcher_.reap(); }
  const Launcher& launcher() const { return launcher_; }

  // The program each web address is handed to, as its one argument. Empty: the platform opens it
  // (`platformOpener`), as where no program can be started: a browser page opens a new tab, a
  // phone its browser.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
  std::string opener;
#else
  std::string opener = "xdg-open";
#endif
  // How the platform opens an address: 0 when it did, as SDL_OpenURL.
  int (*platformOpener)(const char* url) = SDL_OpenURL;

 private:
  void openUrl(const std::string& url);
  void readBacklight(Engine& e);
  void pushFocus(Engine& e, bool focused);
  const TrickTexts& texts() const;

  bool headless_;
  std::vector<TrickTexts> texts_;
  std::function<int()> language_;
  bool help_ = false;
  std::string recordFile_;
  bool recordFailed_ = false;

  // Brightness: the backlight when there is one.
  std::string backlight_;  // folder under /sys/class/backlight
  int lastReal_ = -1;
  float pollTimer_ = 0;
  float brightnessShown_ = 0;  // seconds left on screen

  float dateShown_ = 0;

  // Home.
  bool away_ = false;
  float awayFor_ = 0;

  // Tilt: a real accelerometer, else a simulated device turned by keys.
  SDL_Sensor* sensor_ = nullptr;
  float roll_ = 0, pitch_ = 0;
  int rollKeys_ = 0, pitchKeys_ = 0;  // -1, 0, 1 from the keys held
  bool keyJ_ = false, keyL_ = false, keyI_ = false, keyK_ = false;
  Vec3 lastTilt_{0, -1, 0};

  Launcher launcher_;  // browsers started, reaped when they end
};

}  // namespace kf
