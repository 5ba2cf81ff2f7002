/*
 * Turns pointer hooks into a tap: down swells the button and sets isOn, sliding off clears it, and
 * up runs the callback chosen by id only if isOn still holds.
 */
#include "rooms/props/puzzle/doItScr.h"

#include "engine/core/Log.h"
#include "story/roomScr.h"

namespace {
void run(const std::function<void()>& fn, const char* what) {
  if (fn)
    fn();
  else
    kf::log::debug(std::string("doItScr: nothing takes ") + what + " yet");
}
}  // namespace

void doItScr::start() {
  tr = object;
  // Every release goes back to this stored scale, so repeated presses never add up.
  vec = tr->localScale();
}

void doItScr::onPointerDown(const kf::PointerHit&) {
  isOn = true;
  tr->setLocalScale(vec * kHeld);
}

void doItScr::onPointerExit(const kf::PointerHit&) {
  isOn = false;
  tr->setLocalScale(vec);
}

void doItScr::onPointerUp(const kf::PointerHit&) {
  if (!isOn) return;
  tr->setLocalScale(vec);
  roomScr::sound(Sfx::Click);
  // Cleared before the callback runs, so the button is already at rest whatever the callback does.
  isOn = false;
  if (id == 1)
    run(leaveHouse, "leaveHouse");
  else if (id == 0)
    run(enterToHouse, "enterToHouse");
}

KF_REGISTER(doItScr) {
  c.field("id", &doItScr::id);
  c.field("isOn", &doItScr::isOn);
  c.field("tr", &doItScr::tr);
  c.field("vec", &doItScr::vec);
}
