// A pressable sprite of the levels; one of several is the right answer. It swells by `f` while
// pressed and shrinks back when the finger slides off or lifts. Lifting the finger that pressed
// it clicks; the right one (isThis) also shows `go`. Wrong answers only click.
#pragma once

#include "engine/core/Object.h"

class touchThisLevel : public kf::Behaviour {
 public:
  bool isThis = false;
  float f = 0.25f;           // growth while pressed
  kf::Vec3 vec;              // its local scale at start
  kf::Object* go = nullptr;  // revealed by the right answer

  void start() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerExit(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;
};
