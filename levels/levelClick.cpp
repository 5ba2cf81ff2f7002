#include "levels/levelClick.h"

#include <map>

#include "engine/runtime/Engine.h"
#include "levels/worldScr.h"

namespace {
// Filled by static initialisers of other files: built on first use, whatever their order.
std::map<int, void (*)()>& sceneClicks() {
  static std::map<int, void (*)()> clicks;
  return clicks;
}
}  // namespace

void registerSceneClick(int buildIndex, void (*click)()) { sceneClicks()[buildIndex] = click; }

void uiClick() {
  const auto& clicks = sceneClicks();
  if (auto it = clicks.find(kf::Engine::get().sceneIndex()); it != clicks.end()) {
    it->second();
    return;
  }
  levelClick();
}

void levelClick() {
  if (worldScr* w = worldScr::find()) w->playSound(0);
}
