// The girls of the bonus world. Each fades out once the hero touches her (a trigger entered by
// the object named "Player"), and only the first touch counts.
//   bonusGirl: a girl along the way; the touch tells the director her id (the screen to scroll
//     to), she fades by 0.05 a physics step and then goes from the scene.
//   bonusLastGirl: the girl at the far end; she fades by 0.04 a step and, faded out, starts the
//     end (the director's goend, once: she stays, clear, where she stood).
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class bonusGirl : public kf::Behaviour {
 public:
  int id = 0;  // the screen to scroll to
  bool isPass = false;
  kf::SpriteRenderer* sr = nullptr;  // cached before the first frame
  kf::Color clr{1, 1, 1, 1};
  float alp = 1;  // not read

  static constexpr float kFadeStep = 0.05f;

  void start() override;
  void onTriggerEnter(kf::Collider* other) override;
  void fixedUpdate() override;
};

class bonusLastGirl : public kf::Behaviour {
 public:
  bool isPass = false;
  kf::SpriteRenderer* sr = nullptr;  // set on the scene
  kf::Color clr{1, 1, 1, 1};
  float alp = 1;  // not read

  static constexpr float kFadeStep = 0.04f;

  void onTriggerEnter(kf::Collider* other) override;
  void fixedUpdate() override;
};
