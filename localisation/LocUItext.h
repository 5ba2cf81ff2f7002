// An interface text that re-reads its entry every time it is shown.
#pragma once

#include "engine/core/Object.h"

class LocUItext : public kf::Behaviour {
 public:
  int id = 0;

  void onEnable() override;
};
