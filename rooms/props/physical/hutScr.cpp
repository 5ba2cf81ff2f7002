/*
 * Makes a platform solid or passable according to whether the girl is in a separate sensor. The
 * trigger callbacks only record her presence in isHere and flag; the sensor's update() turns that
 * into setOn() or setOff() on the platform, which it reaches through hutScr::instance.
 */
#include "rooms/props/physical/hutScr.h"

#include "core/SceneRefs.h"
#include "engine/core/Log.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/roomScr.h"

namespace {
bool isGirl(const kf::Collider* other) {
  return other && kf::alive(other->object) && other->object->name == "Girl";
}
hutScr* hut() { return kf::alive(hutScr::instance) ? hutScr::instance : nullptr; }
}  // namespace

void hutScr::awake() {
  tr = object;
  bc = object->get<kf::BoxCollider>();
  instance = this;
  stages::add(StageId::Ride, this, this);
}

void hutScr::start() { props::needs(*this, "bc", bc, "the platform never turns solid"); }

void hutScr::onDestroy() {
  // Another hutScr may have taken the instance in its own awake(), so only the current holder
  // clears it.
  if (instance == this) instance = nullptr;
  stages::remove(StageId::Ride, this);
}

void hutScr::setOn() {
  if (isEnable) return;
  isEnable = true;
  if (kf::alive(bc)) bc->setTrigger(false);
}

void hutScr::setOff() {
  // With isEnable false this leaves the box alone, so a platform that starts passable needs its
  // box set as a trigger in the scene.
  if (!isEnable) return;
  isEnable = false;
  if (kf::alive(bc)) bc->setTrigger(true);
}

void sensorHutScr::start() {
  if (!hut())
    kf::log::warn(object->path() +
                  ": sensorHutScr: no hutScr in the scene, the sensor does nothing");
}

void sensorHutScr::onTriggerEnter(kf::Collider* other) {
  if (isGirl(other) && !isHere) isHere = true;
}

void sensorHutScr::onTriggerStay(kf::Collider* other) {
  if (isGirl(other)) flag = true;
}

void sensorHutScr::onTriggerExit(kf::Collider* other) {
  if (!isGirl(other) || !isHere) return;
  isHere = false;
  flag = false;
}

void sensorHutScr::update() {
  hutScr* h = hut();
  if (!h) return;
  // Covers a stay with no enter before it. The exit has to clear flag too, or this line would
  // raise isHere again on the next frame.
  if (!isHere && flag) isHere = true;
  if (!isHere) {
    h->setOff();
    return;
  }
  h->setOn();
  if (!roomScr::isBoy) return;
  PlayerScr* p = PlayerScr::instance;
  girlScr* g = girlScr::instance;
  if (!kf::alive(p) || !kf::alive(p->body.rb) || !kf::alive(g) || !kf::alive(g->body.rb)) return;
  // Her own y is kept so that she still falls: with the hero at (3, 0) and her at (1, -2), she
  // gets (3, -2).
  const kf::Vec2 v(p->body.rb->velocity().x, g->body.rb->velocity().y);
  v1 = kf::Vec3(v.x, v.y, 0);
  g->body.rb->setVelocity(v);
}

KF_REGISTER(hutScr) {
  c.field("isEnable", &hutScr::isEnable);
  c.field("sensor", &hutScr::sensor);
  c.field("bc", &hutScr::bc);
  c.field("vec", &hutScr::vec);
  c.field("vec2", &hutScr::vec2);
  c.field("tr", &hutScr::tr);
  c.field("stay", &hutScr::stay);
  c.field("dx", &hutScr::dx);
  c.staticField("instance", &hutScr::instance);
  c.op("setOn", &hutScr::setOn);
  c.op("setOff", &hutScr::setOff);
}

KF_REGISTER(sensorHutScr) {
  c.field("isHere", &sensorHutScr::isHere);
  c.field("flag", &sensorHutScr::flag);
  c.field("v1", &sensorHutScr::v1);
  c.field("v2", &sensorHutScr::v2);
  c.field("dx", &sensorHutScr::dx);
}
