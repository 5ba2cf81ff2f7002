/*
 * Handles a marker's turn at start and its single use on touch; the gravity it writes is the
 * physics world's, shared by other bodies.
 */
#include "rooms/props/physical/GravityChangerScr.h"

#include "engine/physics/Physics.h"
#include "story/PlayerScr.h"

void GravityChangerScr::start() {
  float turn = 0;
  if (side == 1) turn = 90;
  if (side == 2) turn = 180;
  if (side == 3) turn = -90;
  // Adds to the scene's own angle: 10 degrees with side 3 becomes -80.
  if (turn != 0) object->setLocalRotation(object->localRotation() + turn);
}

void GravityChangerScr::onTriggerEnter(kf::Collider*) {
  if (side == 0) {
    kf::PhysicsWorld::gravity = {0, -9.81f};
    if (kf::alive(PlayerScr::instance)) PlayerScr::instance->turnTo(0);
  }
  object->setActive(false);
}

KF_REGISTER(GravityChangerScr) { c.field("side", &GravityChangerScr::side); }
