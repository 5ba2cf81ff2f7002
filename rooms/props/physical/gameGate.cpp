/*
 * Toggles its own box between solid and trigger: the solid box reports the girl as a collision,
 * the passable one reports the hero as a trigger enter.
 */
#include "rooms/props/physical/gameGate.h"

#include "core/SceneRefs.h"

void gameGate::start() { props::needs(*this, "(own BoxCollider)", box(), "the gate does nothing"); }

void gameGate::onCollisionEnter(kf::Collider* other) {
  if (!other || !kf::alive(other->object) || other->object->name != "Girl") return;
  if (kf::BoxCollider* b = box()) b->setTrigger(true);
}

void gameGate::onTriggerEnter(kf::Collider* other) {
  if (!other || !kf::alive(other->object) || other->object->name != "Player") return;
  if (kf::BoxCollider* b = box()) b->setTrigger(false);
}

KF_REGISTER(gameGate) {}
