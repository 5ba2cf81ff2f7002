/*
 * Volumes live in MyConst, the store and the engine's gain function, and this code keeps the three
 * in step. load() fills MyConst first and then hands over the gain. The setters clamp, store, and
 * hand it over again so that playing sources notice.
 */
#include "core/Settings.h"

#include <algorithm>

#include "core/Keys.h"
#include "core/MyConst.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace settings {
namespace {
void applyGain() {
  kf::Engine::get().audio.setGain([](const std::string& clip) {
    // Reads MyConst when called, not when set, so a volume of 70 gives 0.7 from then on.
    return float(isMusicClip(clip) ? MyConst::musicVolume : MyConst::soundVolume) / 100.0f;
  });
}
}  // namespace

bool isMusicClip(const std::string& clip) {
  return clip.starts_with("sounds/music_") && clip.ends_with(".json");
}

void load() {
  MyConst::musicVolume = readKey(Keys::musicVolume);
  MyConst::soundVolume = readKey(Keys::soundVolume);
  applyGain();
  kf::Device& d = kf::Engine::get().device;
  // A window opened as the setting says (or as the command line said); with no window the
  // setting is all there is.
  if (!d.windowMode) d.startFullscreen(readKey(Keys::fullscreen) == 1);
  d.onFullscreen = [](bool on) { writeKey(Keys::fullscreen, on ? 1 : 0); };
}

void setMusicVolume(int v) {
  // The clamped value is what gets stored, so 130 is kept as 100.
  MyConst::musicVolume = std::clamp(v, 0, 100);
  writeKey(Keys::musicVolume, MyConst::musicVolume);
  kf::log::debug("music volume " + std::to_string(MyConst::musicVolume));
  applyGain();
}

void setSoundVolume(int v) {
  MyConst::soundVolume = std::clamp(v, 0, 100);
  writeKey(Keys::soundVolume, MyConst::soundVolume);
  kf::log::debug("sound volume " + std::to_string(MyConst::soundVolume));
  applyGain();
}

bool fullscreen() { return kf::Engine::get().device.fullscreen(); }

void setFullscreen(bool on) { kf::Engine::get().device.setFullscreen(on); }

}  // namespace settings
