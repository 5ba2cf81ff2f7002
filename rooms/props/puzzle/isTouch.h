// Says whether a finger rests on its object: room scripts read `tch`.
#pragma once

#include "engine/core/Object.h"

class isTouch : public kf::Behaviour {
 public:
  bool tch = false;

  void onPointerDown(const kf::PointerHit&) override { tch = true; }
  void onPointerUp(const kf::PointerHit&) override { tch = false; }
};
