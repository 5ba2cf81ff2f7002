/*
 * Turns the device's acceleration into the motion of a lift, a ball or the hero. Each class reads
 * it through tilt::acceleration() and keeps the reading in vec. The lift sets its position in the
 * physics step, while the ball and the gravity room act in update().
 */
#include "rooms/props/physical/tilt.h"

#include <cmath>

#include "core/SceneRefs.h"
#include "engine/runtime/Engine.h"
#include "story/PlayerScr.h"
#include "story/roomScr.h"

kf::Vec3 tilt::acceleration() { return kf::engine().input.acceleration(); }

void liftScr::fixedUpdate() {
  vec = tilt::acceleration();
  const kf::Vec3 p = object->position();
  float y;
  // The bound is tested before the step: with maxY 2 and speed 0.05, a lift at 1.98 goes to 2.03
  // and is set to 2 on the next step.
  if (vec.y < -kDeadZone)
    y = p.y > minY ? p.y - speed : minY;
  else if (vec.y > kDeadZone)
    y = p.y < maxY ? p.y + speed : maxY;
  else
    return;
  vec2 = kf::Vec3(p.x, y, p.z);
  object->setPosition(vec2);
}

void boll1Scr::awake() {
  tr = object;
  rb = object->get<kf::Rigidbody>();
}

void boll1Scr::start() {
  props::needs(*this, "rb", rb, "the ball cannot be pushed");
  props::needs(*this, "tr2", tr2, "the ball will not turn");
}

void boll1Scr::update() {
  if (roomScr::progress < kFromChapter) return;
  vec = tilt::acceleration();
  pow = kf::Vec2(vec.x * g, vec.y * g);
  if (kf::alive(rb)) rb->addForce(pow);
  if (!kf::alive(tr2)) return;
  const kf::Vec3 at = tr->position(), to = tr2->position();
  // The -90 aims the y axis, not the x axis, at tr2: a point straight above gives 90 - 90 = 0.
  tr->setRotation(std::atan2(to.y - at.y, to.x - at.x) / kf::kDegToRad - 90);
}

void gravRoom::update() {
  vec = tilt::acceleration();
  PlayerScr* p = PlayerScr::instance;
  if (!kf::alive(p)) return;
  kf::Vec2 force;
  int side;
  // The order settles corner leans: (-0.75, -0.75) gives side 1, but (0.75, -0.75) gives side 0.
  if (vec.x < -kLean) {
    force = {-kG, kG};
    side = 1;
  } else if (vec.y < -kLean) {
    force = {0, 0};
    side = 0;
  } else if (vec.x > kLean) {
    force = {kG, kG};
    side = 2;
  } else {
    return;
  }
  if (kf::alive(p->cf)) p->cf->force = force;
  p->turnTo(side);
}

KF_REGISTER(liftScr) {
  c.field("maxY", &liftScr::maxY);
  c.field("minY", &liftScr::minY);
  c.field("speed", &liftScr::speed);
  c.field("vec", &liftScr::vec);
  c.field("vec2", &liftScr::vec2);
}

KF_REGISTER(boll1Scr) {
  c.field("rb", &boll1Scr::rb);
  c.field("tr", &boll1Scr::tr);
  c.field("tr2", &boll1Scr::tr2);
  c.field("vec", &boll1Scr::vec);
  c.field("pow", &boll1Scr::pow);
  c.field("g", &boll1Scr::g);
}

KF_REGISTER(gravRoom) { c.field("vec", &gravRoom::vec); }
