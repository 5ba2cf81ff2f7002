/*
 * Hands a death reset to whatever deathReset holds, or logs a warning when it is empty.
 */
#include "rooms/reset/refresh.h"

#include <string>

#include "core/GameState.h"
#include "engine/core/Log.h"

namespace reset {

namespace {
// Its callback empties the handler.
const GameStateReset kReset([] { deathReset = nullptr; });
}

void afterDeath(int id, kf::Vec2 respawn) {
  if (deathReset) {
    deathReset(id, respawn);
    return;
  }
  kf::log::warn("no reset service in this scene: death reset " + std::to_string(id) +
                " does nothing");
}

}  // namespace reset
