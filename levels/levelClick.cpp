#include "levels/levelClick.h"

#include "engine/runtime/Engine.h"
#include "levels/worldScr.h"
#include "story/Links.h"

void uiClick() {
  if (kf::Engine::get().sceneIndex() == worldScr::kBonusScene) {
    links::call(links::bonusWorldScr::playSound, 0);
    return;
  }
  levelClick();
}

void levelClick() {
  if (worldScr* w = worldScr::find()) w->playSound(0);
}
