// Level 6: the world's gravity follows the device's tilt, nine units per g, read every frame.
// Held upright the pull is about (0, -9); turned over, the hero falls to the ceiling. Gravity is
// one value for the whole process, so the level gives back the ordinary pull (0, -9.81) whenever
// it stops steering it: when its object is switched off and when the scene is left.
#pragma once

#include "engine/core/Object.h"

class level6grav : public kf::Behaviour {
 public:
  kf::Vec3 vec;  // the last acceleration read, in g

  static constexpr float kPerG = 9;
  static constexpr kf::Vec2 kNormal{0, -9.81f};

  void update() override;
  void onDisable() override;
  void onDestroy() override;
};
