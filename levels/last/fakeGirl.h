// The girl of the last level. The hero's first touch blocks him and starts her fade, about 200
// physics steps long; the director's `flag` is up meanwhile, so that Pause saves her (the director
// then stops the fade and makes her whole). If the fade ends she is gone: the cover fades in and
// the behaviour stops for good. Once the light is found (`moveFor`) she runs and jumps with the
// hero, and never stands in the very spot he does.
//
// Gone, the behaviour is switched off rather than taken off her object: the engine delivers
// neither steps, frames nor contacts to a disabled behaviour, which is what removing it would do.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

class lastLevelScr;

class fakeGirl : public kf::Behaviour {
 public:
  kf::Object* cam = nullptr;  // not used
  int id = 0;                 // not used
  lastLevelScr* lls = nullptr;
  bool isMove = false;  // the hero has touched her
  bool isPass = false;  // she is fading
  kf::SpriteRenderer* sr = nullptr;
  kf::Color clr{1, 1, 1, 1};
  bool moveFor = false;  // she follows the hero
  kf::Rigidbody* boy = nullptr;
  kf::Rigidbody* girl = nullptr;
  kf::Animator* animator = nullptr;

  static constexpr float kFadeStep = 0.005f;  // alpha per physics step
  static constexpr float kApart = 0.2f;       // closest she comes to the hero's x
  static constexpr float kRises = 0.1f;       // the hero's vy at which she jumps with him

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(kf::Collider* other) override;
};
