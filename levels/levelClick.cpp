/*
 * Each click looks its director up afresh and plays sound 0 on it, or stays silent when none is
 * found.
 */
#include "levels/levelClick.h"

#include "bonus/bonusWorldScr.h"
#include "engine/runtime/Engine.h"
#include "levels/worldScr.h"

void uiClick() {
  if (kf::Engine::get().sceneIndex() == worldScr::kBonusScene) {
    if (bonusWorldScr* b = bonusWorldScr::find()) b->playSound(0);
    return;
  }
  levelClick();
}

void levelClick() {
  if (worldScr* w = worldScr::find()) w->playSound(0);
}
