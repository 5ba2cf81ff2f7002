// Small operations on the running scene that every mode's scripts share: switching an object that
// a scene may lack or may have destroyed, and the game's clock (the pause panels stop it at 0 and
// start it again at 1).
#pragma once

#include "engine/core/Object.h"

// Shows or hides `o`; nothing when it is missing or destroyed.
inline void setActive(kf::Object* o, bool on) {
  if (kf::alive(o)) o->setActive(on);
}

// The running engine's time scale: 0 holds every timed thing, 1 runs it.
void setTimeScale(float s);
