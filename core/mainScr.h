// Boot of the menu scene: loads the settings and the language every time scene 0 is created, so a
// value another scene changed in the store is picked up on the way back to the menu.
#pragma once

#include "engine/core/Object.h"

class mainScr : public kf::Behaviour {
 public:
  void awake() override;
};
