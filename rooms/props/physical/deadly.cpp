#include "rooms/props/physical/deadly.h"

#include "engine/physics/Physics.h"
#include "rooms/reset/refresh.h"
#include "story/CorpseScr.h"
#include "story/PlayerScr.h"
#include "story/roomScr.h"

namespace {
bool isPlayerTag(const kf::Collider* other) {
  return other && kf::alive(other->object) && other->object->tag == "Player";
}
PlayerScr* hero() { return kf::alive(PlayerScr::instance) ? PlayerScr::instance : nullptr; }
}  // namespace

void shapeScr::update() { tch = false; }

// Whatever touches first takes the frame's one contact, so a hero touching together with the
// corpse or a prop may survive this frame.
void shapeScr::onTriggerEnter(kf::Collider* other) {
  if (tch) return;
  tch = true;
  if (!isPlayerTag(other)) return;
  if (other->object->name != "Player") {
    if (kf::alive(roomScr::instance)) roomScr::instance->loadlLevel(roomScr::progress);
    return;
  }
  PlayerScr* p = hero();
  if (!p) return;
  if (dieId != 0) {
    p->die();
    reset::afterDeath(dieId, respawn);  // a respawning case moves him without a second death
  } else if (!(respawn == kf::Vec2(0, 0))) {
    p->die(respawn);
  } else {
    p->die();
  }
}

void liftShape::onTriggerEnter(kf::Collider* other) {
  PlayerScr* p = hero();
  if (!isPlayerTag(other) || !p || !p->body.isGrounded) return;
  p->die(restartPos);
  if (kf::alive(CorpseScr::instance)) CorpseScr::instance->object->setActive(false);
}

void ReturnScr::onTriggerEnter(kf::Collider* other) {
  PlayerScr* p = hero();
  if (isPlayerTag(other) && p) p->body.tr->setPosition(kBack);
}

KF_REGISTER(shapeScr) {
  c.field("respawn", &shapeScr::respawn);
  c.field("dieId", &shapeScr::dieId);
  c.field("tch", &shapeScr::tch);
}

KF_REGISTER(liftShape) { c.field("restartPos", &liftShape::restartPos); }

KF_REGISTER(ReturnScr) {}
