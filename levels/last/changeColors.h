// The pulsing marker of the last level: its alpha swings between about 0.5 and 1, 0.01 a physics
// step. The first touch of the hero or the girl has the director switch the scene's parts
// (lastLevelScr::goToMenu).
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class changeColors : public kf::Behaviour {
 public:
  kf::Color clr{1, 1, 1, 1};
  kf::SpriteRenderer* sr = nullptr;
  float speed = 0.01f;  // alpha per physics step
  bool flag = false;    // touched

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(kf::Collider* other) override;
};
