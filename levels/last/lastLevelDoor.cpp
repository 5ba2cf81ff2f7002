/*
 * Contacts with the hero show and hide the button through `isMove`, and the button's press runs
 * goend, which changes the scene first and then hands over to the director.
 */
#include "levels/last/lastLevelDoor.h"

#include "engine/physics/Physics.h"
#include "levels/last/lastLevelScr.h"

namespace {
bool isHero(const kf::Collider* c) { return c && c->object->name == "Player"; }
void show(kf::Object* o, bool on) {
  if (kf::alive(o)) o->setActive(on);
}
}  // namespace

void lastLevelDoor::onTriggerEnter(kf::Collider* other) {
  // Further enters are ignored until an exit lowers `isMove`.
  if (isMove || !isHero(other)) return;
  isMove = true;
  show(but, true);
}

void lastLevelDoor::onTriggerExit(kf::Collider* other) {
  if (!isHero(other)) return;
  isMove = false;
  show(but, false);
}

void lastLevelDoor::goend() {
  show(g1, true);
  for (kf::Object* o : gos) show(o, false);
  // Without a director the objects above have still been switched.
  if (lastLevelScr* d = lastLevelScr::find()) d->goend();
}

KF_REGISTER(lastLevelDoor) {
  c.field("g1", &lastLevelDoor::g1);
  c.field("but", &lastLevelDoor::but);
  c.field("gos", &lastLevelDoor::gos);
  c.field("isMove", &lastLevelDoor::isMove);
  c.op("goend", &lastLevelDoor::goend);
}
