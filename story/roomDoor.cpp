/*
 * Swaps a closed and an open door object, with show as the one place that switches them. open adds
 * the sound and the story jump to that; awake, close and refresh go without. Collisions reach open
 * through a key check or a tag check, chosen by spec.
 */
#include "story/roomDoor.h"

#include "engine/physics/Physics.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/roomScr.h"

namespace {

// The director's girl comes first; the static is the fallback.
girlScr* girl() {
  if (kf::alive(roomScr::instance) && kf::alive(roomScr::instance->girl))
    return roomScr::instance->girl;
  return kf::alive(girlScr::instance) ? girlScr::instance : nullptr;
}
}  // namespace

void roomDoor::awake() {
  isOpen = false;
  door1 = object->child(0);
  door2 = object->child(1);
  const int p = roomScr::progress;
  // Uses show and not open, since a door restored on load must not sound or call plus again. With
  // doProgress 6, it starts open from chapter 6 on.
  if ((doProgress != 0 && p >= doProgress) || (openOn != 0 && p >= openOn)) show(true);
}

void roomDoor::show(bool opened) {
  isOpen = opened;
  if (door1) door1->setActive(!opened);
  if (door2) door2->setActive(opened);
  // The collider goes with the closed look, so an open door no longer blocks the way.
  if (auto* box = object->get<kf::BoxCollider>()) box->setEnabled(!opened);
}

void roomDoor::onCollisionEnter(kf::Collider* other) {
  if (!other || !kf::alive(other->object)) return;
  const kf::Object* o = other->object;
  if (spec == 0) {
    if (o->name == "Player") {
      PlayerScr* hero = PlayerScr::instance;
      if (kf::alive(hero) && hero->key) {
        open();
        hero->removeKey();
      }
    } else if (o->name == "Girl") {
      girlScr* g = girl();
      if (g && g->key) {
        open();
        g->removeKey();
      }
    }
  } else if (spec == 1) {
    if (o->tag == "super") open();
  }
}

void roomDoor::open() {
  roomScr::sound(Sfx::Door);
  show(true);
  // plus sets the chapter outright, so 0 has to mean that this door leaves the story alone.
  if (doProgress != 0 && kf::alive(roomScr::instance)) roomScr::instance->plus(doProgress);
}

void roomDoor::close() { show(false); }

void roomDoor::refresh() {
  if (isOpen) close();
}

KF_REGISTER(roomDoor) {
  c.field("door1", &roomDoor::door1);
  c.field("door2", &roomDoor::door2);
  c.field("isOpen", &roomDoor::isOpen);
  c.field("doProgress", &roomDoor::doProgress);
  c.field("openOn", &roomDoor::openOn);
  c.field("spec", &roomDoor::spec);
  c.op("open", &roomDoor::open);
  c.op("close", &roomDoor::close);
  c.op("refresh", &roomDoor::refresh);
}
