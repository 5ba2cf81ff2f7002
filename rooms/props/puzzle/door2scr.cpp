/*
 * Slides the door towards one of two ends, a frame at a time. A command only records the direction
 * in move; update picks the target, checks for the hero when closing, takes a step and returns
 * move to 0 on arrival. The grinding is tied to flag, which a command clears and arrival sets
 * again.
 */
#include "rooms/props/puzzle/door2scr.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "story/roomScr.h"

void door2scr::awake() {
  tr = object;
  // Keeps the starting position on the axes that do not slide; update overwrites just the sliding
  // one.
  vec = tr->localPosition();
}

void door2scr::command(int to) {
  if (flag) {
    roomScr::sound(Sfx::Stone);
    flag = false;
  }
  move = to;
}

void door2scr::goUp() { command(1); }
void door2scr::goDown() { command(2); }

bool door2scr::heroUnder() {
  if (!kf::alive(m_GroundCheck)) {
    if (!checkLogged) {
      checkLogged = true;
      kf::log::warn(object->path() +
                    ": door2scr: m_GroundCheck is not set; the door closes unchecked");
    }
    return false;
  }
  const kf::Vec2 at = m_GroundCheck->position().xy();
  // The door's own collider is left out, so it cannot block itself.
  for (kf::Collider* c : kf::Engine::get().physics().overlapCircle(at, k_GroundedRadius))
    if (kf::alive(c->object) && c->object != object && c->object->tag == "Player") return true;
  return false;
}

void door2scr::update() {
  if (move == 0 || !kf::alive(tr)) return;
  if (move == 2) {
    block = heroUnder();
    if (block) {
      roomScr::stopStone();
      if (switchToX) flag = true;
      // move stays 2, so the check repeats next frame and closing resumes once the way is free.
      return;
    }
  } else {
    block = false;
  }
  const float target = move == 1 ? minmaxY.y : minmaxY.x;
  if (switchToX)
    vec.x = target;
  else
    vec.y = target;
  // The step scales with frame time: a 0.02 s frame moves the door at most 0.16 units.
  const kf::Vec3 now =
      kf::moveTowards(tr->localPosition(), vec, kSpeed * kf::Engine::get().time.deltaTime);
  tr->setLocalPosition(now);
  // The distance is squared, so 1e-10 means within 0.00001 units of the target.
  if ((now - vec).sqrLength() < 1e-10f) {
    roomScr::stopStone();
    move = 0;
    flag = true;
  }
}

KF_REGISTER(door2scr) {
  c.field("switchToX", &door2scr::switchToX);
  c.field("minmaxY", &door2scr::minmaxY);
  c.field("move", &door2scr::move);
  c.field("block", &door2scr::block);
  c.field("vec", &door2scr::vec);
  c.field("tr", &door2scr::tr);
  c.field("m_GroundCheck", &door2scr::m_GroundCheck);
  c.field("flag", &door2scr::flag);
  c.op("goUp", &door2scr::goUp);
  c.op("goDown", &door2scr::goDown);
}
