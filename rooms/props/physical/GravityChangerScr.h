// A marker of the gravity rooms. Each acts once: the first thing to touch it switches it off. The
// reset point (side 0) first gives the world its ordinary gravity back and stands the hero upright;
// the other sides are markers only, turned at start to show their direction.
#pragma once

#include "engine/core/Object.h"

class GravityChangerScr : public kf::Behaviour {
 public:
  int side = 0;  // 0 the reset point; 1, 2, 3 turned by +90, 180 and -90 degrees

  void start() override;
  void onTriggerEnter(kf::Collider* other) override;
};
