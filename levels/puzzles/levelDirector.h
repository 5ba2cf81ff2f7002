// The level director as the level puzzles reach it: the worldScr on the scene object named
// "_Scriptor". Each puzzle looks it up where it needs it and keeps what it found; a scene without
// one (a menu page holding a flower) simply has no director, and nothing is clicked or read.
#pragma once

#include "engine/core/Object.h"

namespace levelDirector {

// The director of the running level scene, or null when it has none.
kf::Component* find();
// The level has been finished (worldScr.isPass); false with no director.
bool isPass(const kf::Component* ws);
// The level click (worldScr.playSound(0)); nothing with no director.
void click();

}  // namespace levelDirector
