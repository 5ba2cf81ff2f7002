// The last door's second way up: a finger held on the door for six seconds raises it, at the same
// speed as both arrows do, without moving the story on. Chapter 31 then ends the usual way, when
// both arrows are held and the door is found up.
#pragma once

#include "engine/core/Object.h"

class openLastDoorScr : public kf::Behaviour {
 public:
  float dt = 0;       // seconds the finger has held the door
  bool flag = false;  // raise the door

  static constexpr float kHoldFor = 6;

  void update() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerDrag(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;
};
