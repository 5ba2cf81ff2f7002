/*
 * Moves the hero by position along with a carrier, and ends short-lived platforms by the game
 * clock. Trigger enter and exit set carrying_, and fixedUpdate turns the carrier's own
 * displacement into the hero's. The per-frame dx and lx are kept apart from that and do not move
 * him.
 */
#include "rooms/props/physical/carriers.h"

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "story/PlayerScr.h"

void moovePlayerInHere::start() {
  tr = object;
  vec = object->position();
  dx = lx = vec.x;
  last_ = vec;
}

// Back after being switched off: motion while away is not the hero's to follow.
void moovePlayerInHere::onEnable() {
  if (started) last_ = object->position();
}

// After a switch-off the hero must enter the trigger again before he is carried.
void moovePlayerInHere::onDisable() { carrying_ = false; }

bool moovePlayerInHere::isHero(const kf::Collider* other) const {
  PlayerScr* p = PlayerScr::instance;
  return other && kf::alive(other->object) && other->object->tag == "Player" && kf::alive(p) &&
         other->object == p->object;
}

void moovePlayerInHere::fixedUpdate() {
  const kf::Vec3 now = object->position();
  const kf::Vec3 moved = now - last_;
  // Updated even with nobody aboard, so a hero who steps on gets only later motion: a carrier
  // going from 2.0 to 2.1 shifts him by 0.1.
  last_ = now;
  PlayerScr* p = PlayerScr::instance;
  if (!carrying_ || !kf::alive(p) || (moved.x == 0 && moved.y == 0)) return;
  p->object->setPosition(p->object->position() + kf::Vec3(moved.x, moved.y, 0));
}

void moovePlayerInHere::update() {
  const float x = object->position().x;
  // Old x minus new x, so moving right from 2 to 3 gives -1.
  dx = lx - x;
  lx = x;
}

void moovePlayerInHere::onTriggerEnter(kf::Collider* other) {
  if (isHero(other)) carrying_ = true;
}

void moovePlayerInHere::onTriggerStay(kf::Collider* other) {
  flag = other && kf::alive(other->object) && other->object->tag == "Player";
}

void moovePlayerInHere::onTriggerExit(kf::Collider* other) {
  if (isHero(other)) carrying_ = false;
}

void platform2scr::start() { startTime = kf::engine().time.time; }

void platform2scr::update() {
  if (kf::engine().time.time - startTime > kLife) kf::engine().destroy(object);
}

KF_REGISTER(moovePlayerInHere) {
  c.field("tr", &moovePlayerInHere::tr);
  c.field("vec", &moovePlayerInHere::vec);
  c.field("dx", &moovePlayerInHere::dx);
  c.field("lx", &moovePlayerInHere::lx);
  c.field("flag", &moovePlayerInHere::flag);
}

KF_REGISTER(platform2scr) { c.field("startTime", &platform2scr::startTime); }
