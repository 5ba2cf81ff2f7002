// Moves its object to the language's place for ids 1 to 4 (LocScr::v1..v4) when shown.
#pragma once

#include "engine/core/Object.h"

class positionLoc : public kf::Behaviour {
 public:
  int id = 0;

  void onEnable() override;
};
