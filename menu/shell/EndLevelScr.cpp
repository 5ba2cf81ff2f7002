/*
 * Turns the player's entry into the trigger into a scene load; other colliders, or one without an
 * object, do nothing.
 */
#include "menu/shell/EndLevelScr.h"

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

void EndLevelScr::onTriggerEnter(kf::Collider* other) {
  if (other && other->object && other->object->tag == "Player") loadNext();
}

void EndLevelScr::loadNext() { engine().loadScene(nextLevel); }

KF_REGISTER(EndLevelScr) {
  c.field("nextLevel", &EndLevelScr::nextLevel);
  c.op("loadNext", &EndLevelScr::loadNext);
}
