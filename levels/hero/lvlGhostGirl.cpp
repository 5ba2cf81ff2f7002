/*
 * A touch only raises a flag and blocks the hero; the physics steps that follow do the fading, and
 * the last of them makes the one call to pass() on the director.
 */
#include "levels/hero/lvlGhostGirl.h"

#include "engine/physics/Physics.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/worldScr.h"

namespace {
// Twenty steps of 0.05 leave a float a hair above 0; the fade is done at this.
constexpr float kGone = 1e-4f;
}  // namespace

void lvlGhostGirl::awake() {
  ws = worldScr::find();
  isPass = false;
  sr = object->get<kf::SpriteRenderer>();
}

void lvlGhostGirl::onTriggerEnter(kf::Collider* other) {
  if (isPass || !other || other->object->name != "Player") return;
  isPass = true;
  // The director found on waking may be missing or gone by now, so it is looked up again.
  if (!kf::alive(ws)) ws = worldScr::find();
  if (kf::alive(ws) && kf::alive(ws->boy)) ws->boy->isBlock = true;
}

void lvlGhostGirl::fixedUpdate() {
  if (!isPass || isEnd) return;
  clr.a -= kFadeStep;
  if (clr.a <= kGone) {
    clr.a = 0;
    isEnd = true;
    if (kf::alive(ws)) ws->pass();
  }
  if (kf::alive(sr)) sr->color = clr;
}

KF_REGISTER(lvlGhostGirl) {
  c.field("ws", &lvlGhostGirl::ws);
  c.field("isPass", &lvlGhostGirl::isPass);
  c.field("isEnd", &lvlGhostGirl::isEnd);
  c.field("sr", &lvlGhostGirl::sr);
  c.field("clr", &lvlGhostGirl::clr);
}

KF_REGISTER(lvlGirlScr) {}
