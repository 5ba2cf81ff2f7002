// The closing steps of the last level: `g1` and `g2` step 2 units right in turn every 0.1 second
// while the hero and the girl fade out over 50 physics steps; once `g1` has passed local x 7 the
// ending (scene 12) loads.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class levelLastEndAnim : public kf::Behaviour {
 public:
  kf::Object* g1 = nullptr;
  kf::Object* g2 = nullptr;
  kf::Object* go1 = nullptr;  // their position handles
  kf::Object* go2 = nullptr;
  kf::SpriteRenderer* girl = nullptr;
  kf::SpriteRenderer* boy = nullptr;
  kf::Color clr{1, 1, 1, 1};
  kf::Vec3 v1, v2;

  static constexpr int kEndingScene = 12;
  static constexpr float kStep = 2;     // units
  static constexpr float kBeat = 0.1f;  // seconds
  static constexpr float kLastX = 7;    // past it the ending loads
  static constexpr float kFadeStep = 0.02f;

  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;

  void do1();
  void do2();

 private:
  bool done();
};
