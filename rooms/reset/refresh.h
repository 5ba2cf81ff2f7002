// The one way the deadly shapes reach the story's reset service: after the hero's death on a shape
// that names a reset case, that case puts him (and whatever the room needs) back.
//
// The reset service plugs itself in here (`deathReset`) while it lives; until then, or in a scene
// without one, a death with a reset case is logged and resets nothing.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace reset {

// Set by the reset service on creation, cleared when it goes.
inline std::function<void(int id, kf::Vec2 respawn)> deathReset;

// The death reset: case `id` with the killing shape's respawn point.
void afterDeath(int id, kf::Vec2 respawn);

}  // namespace reset
