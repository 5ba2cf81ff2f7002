/*
 * Hands a press on the campfire to room5scr and, while sound is on, sets the crackle's volume from
 * the hero's distance to the nearer fire point.
 */
#include "rooms/room5/fireScr.h"

#include <algorithm>

#include "core/MyConst.h"
#include "core/Sound.h"
#include "rooms/room5/room5scr.h"
#include "story/PlayerScr.h"

// Falls in a straight line from 1 at the fire to 0 at kHeard: 2 units away gives 0.5.
float fireScr::volumeAt(float distance) { return distance <= kHeard ? 1 - 0.25f * distance : 0; }

void fireScr::onPointerDown(const kf::PointerHit&) {
  if (room5scr::instance) room5scr::instance->touchFire(true);
}

void fireScr::update() {
  PlayerScr* hero = PlayerScr::instance;
  if (!kf::alive(hero) || !kf::alive(hero->body.tr)) return;
  const kf::Vec3 h = hero->body.tr->position();
  xx = MyConst::dist(h, object->position());
  if (kf::alive(go)) {
    yy = MyConst::dist(h, go->position());
    xx = std::min(xx, yy);
  }
  if (!soundOn() || !sFire) return;
  if (xx <= kHeard) {
    sFire->setVolume(volumeAt(xx));
    silent_ = false;
  } else if (!silent_) {
    sFire->setVolume(0);
    silent_ = true;
  }
}

KF_REGISTER(fireScr) {
  c.field("sFire", &fireScr::sFire);
  c.field("go", &fireScr::go);
  c.field("xx", &fireScr::xx);
  c.field("yy", &fireScr::yy);
}
