#include "core/Keys.h"

#include <string>

#include "engine/runtime/Engine.h"

namespace Keys {

namespace {
struct Default {
  std::string_view key;
  int value;
};

constexpr Default kDefaults[] = {
    {progress, 0}, {level, 1}, {story, 0}, {fire, 0},  {year, 0},
    {isLight, -1}, {lang, -1}, {sound, 1}, {music, 1},
};
}  // namespace

bool defaultOf(std::string_view key, int& out) {
  for (const Default& d : kDefaults) {
    if (d.key == key) {
      out = d.value;
      return true;
    }
  }
  return false;
}

}  // namespace Keys

int readKey(std::string_view key) {
  int def = 0;
  Keys::defaultOf(key, def);
  return readKey(key, def);
}

int readKey(std::string_view key, int def) {
  return kf::Engine::get().prefs.getInt(std::string(key), def);
}

void writeKey(std::string_view key, int value) {
  kf::Engine::get().prefs.setInt(std::string(key), value);
}
