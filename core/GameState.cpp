#include "core/GameState.h"

#include <vector>

#include "engine/physics/Physics.h"

namespace {
// Filled during static initialisation, so it must exist before its first user.
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> all;
  return all;
}
}  // namespace

GameStateReset::GameStateReset(void (*reset)()) { resets().push_back(reset); }

void resetGameState() {
  kf::PhysicsWorld::gravity = {0, -9.81f};  // the gravity rooms turn it
  for (void (*reset)() : resets()) reset();
}
