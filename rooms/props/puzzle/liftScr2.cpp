/*
 * Drag events choose the speed and update hands it to the body each frame, so a finger held still
 * keeps the lift moving at the last chosen speed.
 */
#include "rooms/props/puzzle/liftScr2.h"

#include <cmath>

#include "engine/core/Log.h"

void liftScr2::start() {
  tr = object;
  rb = object->get<kf::Rigidbody>();
}

void liftScr2::onPointerDrag(const kf::PointerHit& hit) {
  vec = {hit.world.x, hit.world.y, 0};
  const float y = tr->position().y;
  // With the lift at 2, a finger at 2.1 stops it and one at 3 drives it up.
  if (std::fabs(y - vec.y) < kStill) {
    speed.y = 0;
    return;
  }
  speed.y = vec.y > y ? maxSpeed : -maxSpeed;
  // Bounds are compared in local units, the finger in world units.
  const float local = tr->localPosition().y;
  if ((local < minMaxY.x && speed.y < 0) || (local > minMaxY.y && speed.y > 0)) speed.y = 0;
}

void liftScr2::onPointerUp(const kf::PointerHit&) { speed.y = 0; }

void liftScr2::update() {
  if (!kf::alive(rb)) {
    if (!bodyLogged) {
      bodyLogged = true;
      kf::log::warn(object->path() + ": liftScr2: no Rigidbody on the lift");
    }
    return;
  }
  rb->setVelocity(speed);
}

KF_REGISTER(liftScr2) {
  c.field("minMaxY", &liftScr2::minMaxY);
  c.field("maxSpeed", &liftScr2::maxSpeed);
  c.field("rb", &liftScr2::rb);
  c.field("tr", &liftScr2::tr);
  c.field("vec", &liftScr2::vec);
  c.field("speed", &liftScr2::speed);
}
