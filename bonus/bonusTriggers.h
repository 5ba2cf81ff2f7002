// Two triggers of the bonus world that the hero (the object named "Player") walks into.
//   nextView: once, cuts the camera to its point (vec) through the director's fastNext and goes
//     from the scene.
//   blockBonus: puts its block at (22, 3) the first time he enters; from there the block falls
//     behind him and closes the way back for good: it fires once, and the block, once it lies on
//     the floor, turns static (a push of his would otherwise slide it back along the way).
#pragma once

#include "engine/core/Object.h"

class nextView : public kf::Behaviour {
 public:
  int id = 0;
  bool isPass = false;
  kf::Vec2 vec;  // the camera's x and y after the cut

  void onTriggerEnter(kf::Collider* other) override;
};

class blockBonus : public kf::Behaviour {
 public:
  kf::Object* tr = nullptr;  // the block, set on the scene
  bool isPass = false;
  bool landed = false;

  static constexpr kf::Vec3 kPlace{22, 3, 0};

  void onTriggerEnter(kf::Collider* other) override;
  void fixedUpdate() override;
};
