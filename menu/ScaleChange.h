// The figure of the menu's lamp gag: it flips to and fro and, after a few flips, may vanish and
// switch the lamp off.
#pragma once

#include "engine/core/Object.h"

class ScaleChange : public kf::Behaviour {
 public:
  // The object of the lamp gag; its behaviour's Change() is called by name, so this works with
  // whichever behaviour on that object offers it.
  kf::Object* menuEE = nullptr;
  int count = 0;
  int cadr = 5;

  void onEnable() override;
  void update() override;
};
