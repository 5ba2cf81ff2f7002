/*
 * Steers a rigid body by setting its velocity while a pointer drags it, and holds it still
 * otherwise. The flag picks between the two: a press clears it, a release sets it, and update
 * zeroes the velocity each frame while it is set.
 */
#include "levels/puzzles/levelReplaseStuff.h"

#include <cmath>

#include "core/SceneRefs.h"

kf::Vec2 levelReplaseStuff::towards(kf::Vec2 at, kf::Vec2 to) {
  const float d = std::hypot(at.x - to.x, at.y - to.y);
  // Falls off linearly without a jump at the edge: 3 units away gives 13, 1.5 units away gives
  // 6.5.
  const float top = d > kNear ? kTop : d * kTop / kNear;
  const float a = std::atan2(at.y - to.y, at.x - to.x);
  // The angle points from the finger to the figure, hence the minus signs. Each axis stops by
  // itself: with the finger 2 across and 0.2 up, only x moves.
  return {std::fabs(at.x - to.x) > kStop ? -std::cos(a) * top : 0,
          std::fabs(at.y - to.y) > kStop ? -std::sin(a) * top : 0};
}

void levelReplaseStuff::start() {
  tr = object;
  rb = object->get<kf::Rigidbody>();
  // Hanging still from the start, not slowly sinking between the frames that stop it.
  if (props::needs(*this, "rb", rb, "the figure cannot be steered")) rb->gravityScale = 0;
}

void levelReplaseStuff::update() {
  if (flag && kf::alive(rb)) rb->setVelocity({0, 0});
}

void levelReplaseStuff::onPointerDown(const kf::PointerHit&) {
  flag = false;
  if (kf::alive(rb)) rb->gravityScale = 0;
}

void levelReplaseStuff::onPointerDrag(const kf::PointerHit& hit) {
  if (flag) return;
  mp = kf::Vec3(hit.world.x, hit.world.y, 0);
  const kf::Vec3 at = object->position();
  const float d = std::hypot(at.x - mp.x, at.y - mp.y);
  maxSpeed = d > kNear ? kTop : d * kTop / kNear;
  angle = std::atan2(at.y - mp.y, at.x - mp.x);
  speed = towards(at.xy(), hit.world);
  if (kf::alive(rb)) rb->setVelocity(speed);
}

void levelReplaseStuff::onPointerUp(const kf::PointerHit&) {
  flag = true;
  if (!kf::alive(rb)) return;
  rb->gravityScale = 0;
  rb->setVelocity({0, 0});
}

KF_REGISTER(levelReplaseStuff) {
  c.field("rb", &levelReplaseStuff::rb);
  c.field("maxSpeed", &levelReplaseStuff::maxSpeed);
  c.field("angle", &levelReplaseStuff::angle);
  c.field("mp", &levelReplaseStuff::mp);
  c.field("tr", &levelReplaseStuff::tr);
  c.field("speed", &levelReplaseStuff::speed);
  c.field("flag", &levelReplaseStuff::flag);
}
