#include "menu/shell/CameraScr.h"

#include <cmath>

#include "story/PlayerScr.h"

int CameraScr::screenOf(float heroX) {
  const float whole = std::trunc(heroX + 8);
  // Far out of the world the index is held at the ends of an int rather than left undefined.
  if (!(std::fabs(whole) < 2e9f)) return whole < 0 ? -(1 << 30) : (1 << 30);
  return int(whole) / int(kScreen);
}

void CameraScr::start() { player = PlayerScr::instance; }

void CameraScr::lateUpdate() {
  if (!fewScreens || !kf::alive(player) || !player->body.tr) return;
  const int index = screenOf(player->body.tr->position().x);
  if (index == cameraPos) return;
  cameraPos = index;
  object->setPosition({float(index) * kScreen, 0, -10});
}

KF_REGISTER(CameraScr) {
  c.field("fewScreens", &CameraScr::fewScreens);
  c.field("cameraPos", &CameraScr::cameraPos);
  c.field("player", &CameraScr::player);
}
