/*
 * Overwrites gravity every frame from the x and y of the tilt: a reading of (0.5, -0.5) gives
 * (4.5, -4.5).
 */
#include "levels/puzzles/level6grav.h"

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

void level6grav::update() {
  vec = kf::Engine::get().input.acceleration();
  kf::PhysicsWorld::gravity = {kPerG * vec.x, kPerG * vec.y};
}

void level6grav::onDisable() { kf::PhysicsWorld::gravity = kNormal; }

void level6grav::onDestroy() { kf::PhysicsWorld::gravity = kNormal; }

KF_REGISTER(level6grav) { c.field("vec", &level6grav::vec); }
