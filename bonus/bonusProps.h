// Scenery of the bonus world.
//   bonusPause: goes to and fro along x by `speed` a physics step, between `start` units left of
//     where it began and `end` units right of it; it turns on the step after it has gone past an
//     end, from exactly that end.
//   bonusFog: a marker for the fog's objects; it does nothing.
#pragma once

#include "engine/core/Object.h"

class bonusPause : public kf::Behaviour {
 public:
  float start = 0, end = 0, speed = 0;  // set on the scene
  kf::Object* tr = nullptr;             // its own object
  kf::Vec3 vec;                         // the position being driven
  float xx = 0;                         // where it began

  void awake() override;
  void fixedUpdate() override;
};

class bonusFog : public kf::Behaviour {};
