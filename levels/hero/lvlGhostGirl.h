// The goal girl of a level. When the hero (the object named "Player") first touches her, he
// freezes and she fades out over 20 physics steps; when she is gone the level is finished
// (worldScr::pass). Her object stays, invisible, until the scene changes.
//
// lvlGirlScr is a bare marker a scene may put on a girl; it does nothing.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class worldScr;

class lvlGhostGirl : public kf::Behaviour {
 public:
  worldScr* ws = nullptr;
  bool isPass = false;  // touched: fading
  bool isEnd = false;   // faded: the level was handed on
  kf::SpriteRenderer* sr = nullptr;
  kf::Color clr{1, 1, 1, 1};

  static constexpr float kFadeStep = 0.05f;  // alpha per physics step

  void awake() override;
  void fixedUpdate() override;
  void onTriggerEnter(kf::Collider* other) override;
};

class lvlGirlScr : public kf::Behaviour {};
