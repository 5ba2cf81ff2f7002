// Trigger zones of the levels that put the hero (the object named "Player") somewhere else the
// moment he enters them, keeping his z. The reset zone puts him back at a point of the level; the
// level-8 zone sends him to a fixed x on the same height, so walking on is walking back.
#pragma once

#include "engine/core/Object.h"

// A reset zone. createCorpse is kept for the scenes that set it; level mode leaves no corpse.
class levelShape : public kf::Behaviour {
 public:
  kf::Vec2 res{-6.1f, -1.8f};  // where the hero is put
  bool createCorpse = false;

  void onTriggerEnter(kf::Collider* other) override;
};

class level8stuff : public kf::Behaviour {
 public:
  float p1 = 0;  // the x the hero is sent to

  void onTriggerEnter(kf::Collider* other) override;
};
