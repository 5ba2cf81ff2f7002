// A probe for scenes: logs each pointer hook that reaches its object and does nothing else.
#pragma once

#include "engine/core/Object.h"

class ClickGOScr : public kf::Behaviour {
 public:
  void onPointerDown(const kf::PointerHit&) override;
  void onPointerDrag(const kf::PointerHit&) override;
  void onPointerUp(const kf::PointerHit&) override;
};
