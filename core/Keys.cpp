#include "core/Keys.h"

#include <algorithm>
#include <string>

#include "engine/runtime/Engine.h"

namespace Keys {

namespace {
struct Key {
  std::string_view key;
  int def, min, max;
  bool outsideIsUnset;  // a value past the range reads as never written
};

// "progress" 36 is past the story's last chapter (35): the director lays nothing out for it, as
// for any chapter beyond; the tests' bare story scenes open there.
// "level" goes up to 10: skipping the last level (9) stores the number of the one after it.
// A kept window size past 16384 is held there; the desktop fits it to the display anyway.
// "year" is a calendar year as the device gives it (Device keeps years within 1..9999).
constexpr Key kKeys[] = {
    {progress, 0, 0, 36, false},       {level, 1, 1, 10, false},
    {story, 0, 0, 1, false},           {fire, 0, 0, 1, false},
    {year, 0, 0, 9999, false},         {isLight, -1, -1, 1, true},
    {lang, -1, -1, 1, true},           {sound, 1, 0, 1, false},
    {music, 1, 0, 1, false},           {musicVolume, 100, 0, 100, false},
    {soundVolume, 100, 0, 100, false}, {fullscreen, 0, 0, 1, false},
    {windowW, 0, 0, 16384, false},     {windowH, 0, 0, 16384, false},
};

const Key* find(std::string_view key) {
  for (const Key& k : kKeys)
    if (k.key == key) return &k;
  return nullptr;
}
}  // namespace

bool defaultOf(std::string_view key, int& out) {
  const Key* k = find(key);
  if (!k) return false;
  out = k->def;
  return true;
}

int valid(std::string_view key, int value, int def) {
  const Key* k = find(key);
  if (!k || (value >= k->min && value <= k->max)) return value;
  return k->outsideIsUnset ? def : std::clamp(value, k->min, k->max);
}

}  // namespace Keys

int readKey(std::string_view key) {
  int def = 0;
  Keys::defaultOf(key, def);
  return readKey(key, def);
}

int readKey(std::string_view key, int def) {
  const kf::Prefs& prefs = kf::Engine::get().prefs;
  const std::string name(key);
  if (!prefs.has(name)) return def;
  return Keys::valid(key, prefs.getInt(name, def), def);
}

void writeKey(std::string_view key, int value) {
  kf::Engine::get().prefs.setInt(std::string(key), value);
}

void writeKeys(const std::vector<std::pair<std::string_view, int>>& values) {
  std::vector<std::pair<std::string, int>> all;
  all.reserve(values.size());
  for (const auto& [k, v] : values) all.emplace_back(std::string(k), v);
  kf::Engine::get().prefs.set(all);
}
