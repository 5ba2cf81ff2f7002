// Boot of the game's settings: reads the language, sound and music from the store (the system
// language on a first start) and loads the text table. It runs before the first scene, whichever
// scene the program starts in, and again every time the menu scene is created, so a value another
// scene changed in the store is picked up on the way back to the menu.
#pragma once

#include "engine/core/Object.h"

class mainScr : public kf::Behaviour {
 public:
  void awake() override;
  // The steps themselves; the program runs them before its first scene.
  static void boot();
};
