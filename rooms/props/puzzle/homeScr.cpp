/*
 * Shows or hides the action button as trigger events arrive, using isOn to pass over events that
 * change nothing.
 */
#include "rooms/props/puzzle/homeScr.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace {
bool isCharacter(const kf::Collider* c) {
  return c && kf::alive(c->object) && c->object->tag == "Player";
}
}  // namespace

void homeScr::show(bool on) {
  // Set even when doit is missing, so enter and exit still alternate and the warning comes once.
  isOn = on;
  if (kf::alive(doit)) {
    doit->setActive(on);
  } else if (!buttonLogged) {
    buttonLogged = true;
    kf::log::warn(object->path() + ": homeScr: doit is not set");
  }
}

void homeScr::onTriggerEnter(kf::Collider* other) {
  if (isCharacter(other) && !isOn) show(true);
}

void homeScr::onTriggerExit(kf::Collider* other) {
  if (isCharacter(other) && isOn) show(false);
}

KF_REGISTER(homeScr) {
  c.field("doit", &homeScr::doit);
  c.field("isOn", &homeScr::isOn);
}
