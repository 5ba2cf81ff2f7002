/*
 * Drag events add frame time to `dt` and latch `flag` past kHoldFor; from then on update lifts the
 * door, finger or no finger.
 */
#include "rooms/last/openLastDoorScr.h"

#include "engine/runtime/Engine.h"
#include "rooms/last/lastRules.h"

namespace {
float frameTime() { return kf::Engine::get().time.deltaTime; }
}  // namespace

void openLastDoorScr::onPointerDown(const kf::PointerHit&) { dt = 0; }

void openLastDoorScr::onPointerDrag(const kf::PointerHit&) {
  dt += frameTime();
  if (dt > kHoldFor) flag = true;
}

void openLastDoorScr::onPointerUp(const kf::PointerHit&) { dt = 0; }

void openLastDoorScr::update() {
  if (!flag) return;
  kf::Vec3 l = object->localPosition();
  // The last step may overshoot: from 2.95 a 0.02 second frame ends at 3.09.
  if (l.y >= lastRoom::kDoorUp) return;
  object->setLocalPosition({l.x, l.y + lastRoom::kDoorSpeed * frameTime(), l.z});
}

KF_REGISTER(openLastDoorScr) {
  c.field("dt", &openLastDoorScr::dt);
  c.field("flag", &openLastDoorScr::flag);
}
