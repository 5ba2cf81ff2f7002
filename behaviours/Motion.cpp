/*
 * Moves objects by small fixed amounts from the physics or frame hooks. Several classes keep their
 * own copy of the position or angle, step that copy and write it back, so a change made to that
 * value from outside is overwritten at the next step. The others read the object's current place
 * each time.
 */
#include "behaviours/Motion.h"

#include <cmath>

void animStuff::awake() { pos = object->position(); }

void animStuff::fixedUpdate() {
  if (object->position().x > end) {
    pos.x += speed;
  } else {
    pos.x = start_;
  }
  object->setPosition(pos);
}

void moveOnScreen::start() { pos = object->localPosition(); }

void moveOnScreen::fixedUpdate() {
  pos.x += speed;
  // This is the place set by the previous step, so the element stands past the bound for one step
  // before it wraps. With max 10 and speed 3, 9 goes to 12, and the next step puts it at min.
  const float x = object->localPosition().x;
  if (speed > 0) {
    if (x > max) pos.x = min;
  } else if (x < min) {
    pos.x = max;
  }
  object->setLocalPosition(pos);
}

void RotateOnScreen::start() { angle = object->localRotation(); }

void RotateOnScreen::fixedUpdate() {
  angle += speed;
  const float z = object->localRotation();
  if (speed > 0 && z > max) speed = -speed;
  if (speed < 0 && z < min) speed = -speed;
  object->setLocalRotation(angle);
}

void spinStuff::fixedUpdate() {
  const float z = object->rotation();
  if ((speed < 0 && z > min) || (speed >= 0 && z < max)) {
    object->setRotation(z + speed);
  } else {
    // The turning step only flips the sign and does not move: with max 30 and speed 5, an angle of
    // 30 stays for one step, then goes to 25.
    speed = -speed;
  }
}

void TransformPosMove::update() {
  const kf::Vec3 p = object->localPosition();
  // Closer than 0.00001 counts as arrived, and the position is no longer written.
  if ((vec - p).sqrLength() < 1e-10f) return;
  object->setLocalPosition(kf::moveTowards(p, vec, speed));
}

// Following on awake and enable too means the object need not wait for its next update to reach
// the target.
void followToScr::awake() { follow(); }
void followToScr::onEnable() { follow(); }
void followToScr::update() { follow(); }

void followToScr::follow() {
  // Without a live target the object stays where it last was.
  if (kf::alive(target)) object->setPosition(target->position() + kf::Vec3{glitch.x, glitch.y, 0});
}

KF_REGISTER(animStuff) {
  c.field("start", &animStuff::start_);
  c.field("end", &animStuff::end);
  c.field("speed", &animStuff::speed);
}

KF_REGISTER(moveOnScreen) {
  c.field("speed", &moveOnScreen::speed);
  c.field("min", &moveOnScreen::min);
  c.field("max", &moveOnScreen::max);
}

KF_REGISTER(RotateOnScreen) {
  c.field("speed", &RotateOnScreen::speed);
  c.field("min", &RotateOnScreen::min);
  c.field("max", &RotateOnScreen::max);
}

KF_REGISTER(spinStuff) {
  c.field("min", &spinStuff::min);
  c.field("max", &spinStuff::max);
  c.field("speed", &spinStuff::speed);
}

KF_REGISTER(TransformPosMove) {
  c.field("vec", &TransformPosMove::vec);
  c.field("speed", &TransformPosMove::speed);
}

KF_REGISTER(followToScr) {
  c.field("target", &followToScr::target);
  c.field("glitch", &followToScr::glitch);
}
