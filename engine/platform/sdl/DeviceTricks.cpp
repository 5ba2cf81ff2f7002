/*
 * Lets a desktop stand in for a mobile device: it chooses the system language and feeds
 * brightness, tilt, focus and date changes to the engine. attach comes first, as it sets the
 * language and looks for a backlight and an accelerometer. After that handleKey notes held keys or
 * acts at once, frame turns the held state into tilt events and runs down the display timers, and
 * draw shows what those timers and angles say. In a headless run attach still sets the language
 * and the address opener, frame only reaps launched programs, and draw shows nothing.
 */
#include "engine/platform/sdl/DeviceTricks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

constexpr float kShowSeconds = 1.5f;
constexpr float kTurnDegPerSecond = 90;
// From 0 it takes 16 presses to reach 255: fifteen make 240 and the last is clamped.
constexpr int kBrightnessStep = 16;

// A missing file and one that holds no number both give -1, so callers need only check the sign or
// range.
int readInt(const std::filesystem::path& p) {
  std::ifstream in(p);
  int v = -1;
  if (!(in >> v)) return -1;
  return v;
}

// Overlays are laid out for 1280 x 720 and scaled with the window.
float overlayScale(Vec2 screen) {
  // The tighter side decides: 1920 x 720 gives 1, not 1.5. Below half size the scale stops at 0.5,
  // so that text stays legible.
  return std::max(0.5f, std::min(screen.x / 1280, screen.y / 720));
}

// The zero pivot makes x and y the lower left corner, which the layout sums in draw count on.
DrawItem panel(float x, float y, float w, float h, Color c) {
  DrawItem it;
  it.kind = DrawItem::Kind::UiImage;
  it.tx = x;
  it.ty = y;
  it.size = {w, h};
  it.pivot = {0, 0};
  it.color = c;
  return it;
}

DrawItem label(const std::string& text, float x, float y, float px, Color c, Vec2 anchor,
               TextAlign align = TextAlign::Left) {
  DrawItem it;
  it.kind = DrawItem::Kind::UiText;
  it.text = text;
  it.tx = x;
  it.ty = y;
  it.size = {0, 0};
  it.anchor = anchor;
  it.align = align;
  it.fontPixels = px;
  it.color = c;
  return it;
}

}  // namespace

namespace {

// "ru_RU.UTF-8", "de_DE@euro", "uk" -> the language's code in lower case; "" for none.
std::string languageCode(const std::string& locale) {
  std::string code;
  for (char ch : locale) {
    // The cast matters: isalpha is undefined for negative values, which a plain char can hold for
    // bytes outside ASCII. Stopping at the first non-letter also turns "C.UTF-8" into "c", which
    // untranslated recognises.
    if (!std::isalpha(static_cast<unsigned char>(ch))) break;
    code += char(std::tolower(static_cast<unsigned char>(ch)));
  }
  return code;
}

bool untranslated(const std::string& code) { return code == "c" || code == "posix"; }

// An empty result means that the code cannot be used, so callers go on to their next candidate or
// fall back to "en".
std::string twoLetters(const std::string& code) {
  return code.size() < 2 || code.size() > 3 || untranslated(code) ? "" : code.substr(0, 2);
}

}  // namespace

// An empty result means that the environment says nothing, and attach then asks SDL. LANG
// "de_DE.UTF-8" with LANGUAGE "fr:de" gives "fr", while LC_ALL "C" gives "en" whatever LANGUAGE
// holds.
std::string languageFromEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                    const char* lang) {
  // The messages' locale, as gettext finds it.
  const char* locale = nullptr;
  // The order is the precedence, and a variable set to an empty string counts as unset.
  for (const char* v : {lcAll, lcMessages, lang})
    if (v && *v) {
      locale = v;
      break;
    }
  // LANGUAGE only refines a locale. Set alone it does not choose a language, so the answer is
  // "en".
  if (!locale) return language && *language ? "en" : "";
  const std::string own = languageCode(locale);
  if (untranslated(own)) return "en";
  // A locale of its own may be overridden by LANGUAGE's list, first entry that names one.
  if (language && *language) {
    std::string list = language;
    for (size_t start = 0; start <= list.size();) {
      size_t end = list.find(':', start);
      // The last entry has no colon after it. Ending it at the list's size puts the next start one
      // past that, which ends the loop. Empty entries, as in "::fr", give no code and are skipped.
      if (end == std::string::npos) end = list.size();
      std::string code = twoLetters(languageCode(list.substr(start, end - start)));
      if (!code.empty()) return code;
      start = end + 1;
    }
  }
  std::string code = twoLetters(own);
  return code.empty() ? "en" : code;
}

std::string preferredLanguage() {
  std::string code;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the array with an entry whose language is null. The whole array is one allocation,
    // so the single SDL_free below releases it.
    for (SDL_Locale* l = locales; l->language && code.empty(); ++l)
      code = twoLetters(languageCode(l->language));
    SDL_free(locales);
  }
  return code.empty() ? "en" : code;
}

// The result is a unit vector in g. No tilt gives (0, -1, 0), a roll of 90 gives (1, 0, 0) and a
// pitch of 90 gives (0, 0, -1).
Vec3 tiltAcceleration(float rollDeg, float pitchDeg) {
  float r = rollDeg * kDegToRad, p = pitchDeg * kDegToRad;
  return {std::sin(r) * std::cos(p), -std::cos(r) * std::cos(p), -std::sin(p)};
}

DeviceTricks::DeviceTricks(bool headless) : headless_(headless) {}

DeviceTricks::~DeviceTricks() {
  if (sensor_) SDL_SensorClose(sensor_);
}

void DeviceTricks::attach(Engine& e, const std::string& languageOverride) {
  // Headless runs are the same on every machine, so nothing is read from it.
  if (!languageOverride.empty())
    e.device.setSystemLanguage(languageOverride);
  else if (!headless_) {
    std::string code = languageFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                               std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    e.device.setSystemLanguage(code.empty() ? preferredLanguage() : code);
  } else
    e.device.setSystemLanguage("en");

  // The opener captures `this`, so the engine must not call it after this object is destroyed.
  e.device.urlOpener = [this](const std::string& url) { openUrl(url); };
  if (headless_) return;

  // With an error code, a missing directory yields an empty loop instead of an exception.
  std::error_code ec;
  for (auto& d : std::filesystem::directory_iterator("/sys/class/backlight", ec)) {
    // A maximum of zero is refused here because readBacklight divides by it. The first usable
    // entry wins.
    if (readInt(d.path() / "max_brightness") > 0 && readInt(d.path() / "brightness") >= 0) {
      backlight_ = d.path().string();
      break;
    }
  }
  readBacklight(e);
  // The first reading starts the brightness display's timer; clearing it keeps the bar from
  // appearing at launch.
  brightnessShown_ = 0;

  if (SDL_WasInit(SDL_INIT_SENSOR)) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        sensor_ = SDL_SensorOpen(i);
        // A sensor that fails to open leaves null, and the next one is tried. If none opens, frame
        // takes the tilt from keys and stick.
        if (sensor_) break;
      }
    }
  }
}

void DeviceTricks::openUrl(const std::string& url) {
  // The device has checked and logged it; the check stays here too, for any other caller.
  if (!isWebAddress(url) || headless_) return;
  if (opener.empty()) {
    // An opener that returns anything but 0 has failed.
    if (!platformOpener || platformOpener(url.c_str()) != 0)
      log::warn("cannot open " + url + ": " + SDL_GetError());
    return;
  }
  // The address is one argument of its own: no shell ever reads it.
  std::string why;
  if (!launcher_.start({opener, url}, why)) log::warn("cannot open " + url + ": " + why);
}

void DeviceTricks::readBacklight(Engine& e) {
  if (backlight_.empty()) return;
  std::filesystem::path d(backlight_);
  int max = readInt(d / "max_brightness"), cur = readInt(d / "brightness");
  if (max <= 0 || cur < 0) return;
  // Scales the driver's own range to 0..255: 600 of 1200 is 127.5, which rounds to 128.
  int level = std::clamp(int(std::lround(cur * 255.0 / max)), 0, 255);
  // Only a change of the real screen counts, so the keys still work between.
  if (level == lastReal_) return;
  lastReal_ = level;
  e.device.setBrightness(float(level));
  brightnessShown_ = kShowSeconds;
}

void DeviceTricks::pushFocus(Engine& e, bool focused) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Focus;
  ev.focused = focused;
  e.input.push(ev);
}

void DeviceTricks::focusChanged(bool focused) {
  // Ends the trip home, so that frame does not push a focus event for it later. Nothing is pushed
  // from here.
  if (focused) away_ = false;
}

// Returns true for the keys handled here, on release as well as press. The tilt keys are only
// noted, and take effect in frame.
bool DeviceTricks::handleKey(const SDL_KeyboardEvent& k, Engine& e, SDL_Window* w) {
  bool down = k.type == SDL_KEYDOWN;
  switch (k.keysym.scancode) {
    case SDL_SCANCODE_J:
      keyJ_ = down;
      break;
    case SDL_SCANCODE_L:
      keyL_ = down;
      break;
    case SDL_SCANCODE_I:
      keyI_ = down;
      break;
    case SDL_SCANCODE_K:
      keyK_ = down;
      break;
    case SDL_SCANCODE_U:
      if (down) roll_ = pitch_ = 0;
      break;
    case SDL_SCANCODE_F1:
      if (down && !k.repeat) help_ = !help_;
      break;
    case SDL_SCANCODE_F5:
    case SDL_SCANCODE_F6:
      if (down) {
        int step = k.keysym.scancode == SDL_SCANCODE_F5 ? -kBrightnessStep : kBrightnessStep;
        // Rounding comes first, so the steps start from a whole level; 250 plus 16 stops at 255.
        float level = std::clamp(std::round(e.device.brightness()) + step, 0.0f, 255.0f);
        e.device.setBrightness(level);
        brightnessShown_ = kShowSeconds;
      }
      break;
    case SDL_SCANCODE_F7:
    case SDL_SCANCODE_F8:
      if (down && !k.repeat) {
        // The year moves between a loss and a gain of focus, so a game that looks at the date when
        // it regains focus finds the new one.
        pushFocus(e, false);
        e.device.shiftYears(k.keysym.scancode == SDL_SCANCODE_F7 ? -1 : 1);
        pushFocus(e, true);
        dateShown_ = 2 * kShowSeconds;
      }
      break;
    case SDL_SCANCODE_H:
    case SDL_SCANCODE_AC_HOME:
      // Until focusChanged or frame clears away_, further presses are ignored, so one trip pushes
      // one loss of focus.
      if (down && !k.repeat && !away_) {
        away_ = true;
        awayFor_ = 0;
        pushFocus(e, false);
        if (w) SDL_MinimizeWindow(w);
      }
      break;
    default:
      return false;
  }
  // Opposite keys held together cancel to 0. Both sums are taken again after each handled key, so
  // a release stops the turn.
  rollKeys_ = int(keyL_) - int(keyJ_);
  pitchKeys_ = int(keyI_) - int(keyK_);
  return true;
}

void DeviceTricks::frame(Engine& e, float dt, Vec2 stick, SDL_Window* w) {
  // Reaping comes before the headless return, so finished programs are collected in either mode.
  launcher_.reap();
  if (headless_) return;

  pollTimer_ += dt;
  if (pollTimer_ >= 1) {
    pollTimer_ = 0;
    readBacklight(e);
  }
  brightnessShown_ = std::max(0.0f, brightnessShown_ - dt);
  dateShown_ = std::max(0.0f, dateShown_ - dt);

  // Home: a window manager that will not minimise leaves the window in
  // front; then the trip home is a short one.
  if (away_) {
    awayFor_ += dt;
    bool minimised = w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED);
    // The window gets a second to minimise. The time keeps running while it is minimised, so a
    // window restored later without a focusChanged call gets its focus back on the next frame.
    if (!minimised && awayFor_ > 1.0f) {
      away_ = false;
      pushFocus(e, true);
    }
  }

  // Starting from the last tilt sent means that a failed sensor read changes nothing and pushes no
  // event.
  Vec3 tilt = lastTilt_;
  if (sensor_) {
    float data[3] = {0, 0, 0};
    // SDL reports the reaction to gravity (up, in m/s^2); the game wants g
    // pointing down, (0, -1, 0) upright.
    if (SDL_SensorGetData(sensor_, data, 3) == 0)
      tilt = {-data[0] / SDL_STANDARD_GRAVITY, -data[1] / SDL_STANDARD_GRAVITY,
              -data[2] / SDL_STANDARD_GRAVITY};
  } else {
    // Keys and stick add up: a held key alone turns 45 degrees in half a second, and with the
    // stick fully over it turns 90.
    roll_ += (rollKeys_ + stick.x) * kTurnDegPerSecond * dt;
    pitch_ += (pitchKeys_ + stick.y) * kTurnDegPerSecond * dt;
    // Roll wraps round, so 190 becomes -170, while pitch stops at straight up or down.
    roll_ = std::remainder(roll_, 360.0f);
    pitch_ = std::clamp(pitch_, -90.0f, 90.0f);
    tilt = tiltAcceleration(roll_, pitch_);
  }
  // The comparison is with the last tilt sent, not the last frame's, so a slow drift adds up until
  // it passes the threshold and is reported.
  if ((tilt - lastTilt_).xy().length() > 1e-4f || std::abs(tilt.z - lastTilt_.z) > 1e-4f) {
    lastTilt_ = tilt;
    InputEvent ev;
    ev.kind = InputEvent::Kind::Tilt;
    ev.tilt = tilt;
    e.input.push(ev);
  }
}

std::vector<std::string> DeviceTricks::helpLines() const {
  const TrickTexts& h = texts();
  if (h.lines.empty()) return {};
  std::vector<std::string> lines;
  // The recording line goes first, and draw relies on that to colour it. Without help texts the
  // list is empty even while recording.
  if (!recordFile_.empty())
    lines.push_back((recordFailed_ ? h.recordingFailed : h.recording) + " " + recordFile_);
  lines.insert(lines.end(), h.lines.begin(), h.lines.end());
  return lines;
}

const TrickTexts& DeviceTricks::texts() const {
  // The result is a reference, so the empty fallback has to be static to outlive the call.
  static const TrickTexts kNone;
  if (texts_.empty()) return kNone;
  int i = language_ ? language_() : 0;
  // An index out of range falls back to the first language.
  return i >= 0 && size_t(i) < texts_.size() ? texts_[size_t(i)] : texts_[0];
}

void DeviceTricks::draw(SdlRenderer& r, Vec2 screen, const Engine& e) {
  if (headless_) return;
  const TrickTexts& h = texts();
  float s = overlayScale(screen);
  Color ink{1, 1, 1, 1}, shade{0, 0, 0, 0.7f};

  if (brightnessShown_ > 0) {
    // Opaque until the last third of a second, then fading: with 0.2 seconds left alpha is 0.6.
    float a = std::min(1.0f, brightnessShown_ * 3);
    float w = 260 * s, x = (screen.x - w) / 2, y = screen.y - 70 * s;
    r.drawOverlay(panel(x - 10 * s, y - 10 * s, w + 20 * s, 56 * s, {0, 0, 0, 0.7f * a}), screen);
    float level = e.device.brightness();
    char buf[64];
    // snprintf cuts a long translated word to fit the buffer rather than overrunning it.
    std::snprintf(buf, sizeof buf, "%s %d", h.brightness.c_str(), int(std::lround(level)));
    r.drawOverlay(label(buf, x, y + 20 * s, 18 * s, {1, 1, 1, a}, {0, 0}), screen);
    r.drawOverlay(panel(x, y, w, 12 * s, {0.3f, 0.3f, 0.3f, a}), screen);
    r.drawOverlay(panel(x, y, w * level / 255, 12 * s, {1, 0.85f, 0.3f, a}), screen);
  }
  if (dateShown_ > 0) {
    float a = std::min(1.0f, dateShown_ * 3);
    LocalDate d = e.device.now();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %04d-%02d-%02d", h.date.c_str(), d.year, d.month, d.day);
    float x = screen.x / 2, y = screen.y - 110 * s;
    r.drawOverlay(panel(x - 130 * s, y - 8 * s, 260 * s, 36 * s, {0, 0, 0, 0.7f * a}), screen);
    r.drawOverlay(label(buf, x, y + 10 * s, 20 * s, {1, 1, 1, a}, {0.5f, 0.5f}), screen);
  }
  // While tilted, a small phone in the corner shows how.
  if (!sensor_ && (std::abs(roll_) > 0.5f || std::abs(pitch_) > 0.5f)) {
    float cx = screen.x - 90 * s, cy = 80 * s;
    r.drawOverlay(panel(cx - 80 * s, cy - 70 * s, 160 * s, 140 * s, shade), screen);
    // Pitch flattens the phone by its cosine. The floor of 0.15 keeps a sliver visible at 90
    // degrees, where the height would be zero.
    DrawItem phone = panel(0, 0, 64 * s, 36 * s * std::max(0.15f, std::cos(pitch_ * kDegToRad)),
                           {0.9f, 0.9f, 0.95f, 1});
    // Replaces the corner pivot from panel, so the phone turns about its middle.
    phone.pivot = {0.5f, 0.5f};
    float rad = -roll_ * kDegToRad;  // rolled right turns it clockwise
    phone.a = std::cos(rad);
    phone.b = std::sin(rad);
    phone.c = -std::sin(rad);
    phone.d = std::cos(rad);
    phone.tx = cx;
    phone.ty = cy + 6 * s;
    r.drawOverlay(phone, screen);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %+.0f° %+.0f°", h.tilt.c_str(), roll_, pitch_);
    r.drawOverlay(label(buf, cx, cy - 52 * s, 14 * s, ink, {0.5f, 0.5f}), screen);
  }
  const std::vector<std::string> lines = helpLines();
  if (help_ && !lines.empty()) {
    float px = 20 * s, line = px * 1.5f;
    float w = std::min(screen.x - 40 * s, 1100 * s);
    // Four lines make a panel 6.5 lines high: the title sits 1 below the top, the texts at 2.5 to
    // 5.5, and one line is left beneath.
    float hgt = line * (lines.size() + 2.5f);
    float x = (screen.x - w) / 2, y = (screen.y - hgt) / 2;
    r.drawOverlay(panel(x, y, w, hgt, {0.05f, 0.06f, 0.1f, 0.88f}), screen);
    float ty = y + hgt - line;
    DrawItem title = label(h.title, x + px, ty, px * 1.2f, {1, 0.85f, 0.3f, 1}, {0, 0.5f});
    title.bold = true;
    r.drawOverlay(title, screen);
    ty -= line * 1.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
      bool rec = !recordFile_.empty() && i == 0;
      Color c = rec ? Color{1, 0.4f, 0.35f, 1} : ink;
      r.drawOverlay(label(lines[i], x + px, ty, px, c, {0, 0.5f}), screen);
      ty -= line;
    }
  }
}

}  // namespace kf
