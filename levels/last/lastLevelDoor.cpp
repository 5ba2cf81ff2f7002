/*
 * Contacts with the hero switch the button on and off, with `isMove` as the record of it; goend,
 * registered for a scene to bind, switches the closing's objects and leaves the freezing to the
 * director.
 */
#include "levels/last/lastLevelDoor.h"

#include "core/SceneOps.h"
#include "engine/physics/Physics.h"
#include "levels/last/lastLevelScr.h"

namespace {
bool isHero(const kf::Collider* c) { return c && c->object->name == "Player"; }
}  // namespace

void lastLevelDoor::onTriggerEnter(kf::Collider* other) {
  if (isMove || !isHero(other)) return;
  isMove = true;
  setActive(but, true);
}

void lastLevelDoor::onTriggerExit(kf::Collider* other) {
  if (!isHero(other)) return;
  isMove = false;
  setActive(but, false);
}

void lastLevelDoor::goend() {
  setActive(g1, true);
  for (kf::Object* o : gos) setActive(o, false);
  // A scene without a director still gets the switches above.
  if (lastLevelScr* d = lastLevelScr::find()) d->goend();
}

KF_REGISTER(lastLevelDoor) {
  c.field("g1", &lastLevelDoor::g1);
  c.field("but", &lastLevelDoor::but);
  c.field("gos", &lastLevelDoor::gos);
  c.field("isMove", &lastLevelDoor::isMove);
  c.op("goend", &lastLevelDoor::goend);
}
