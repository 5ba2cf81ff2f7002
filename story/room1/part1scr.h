// Chapter 0, the opening: a black screen with the title, then "LET'S [START] THE GAME" with the
// START word sitting in the caption's gap. Tapping the word fades the black away and hands over
// to chapter 1.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class part1scr : public kf::Behaviour {
 public:
  kf::Object* black = nullptr;  // full-screen black sprite
  kf::Object* text = nullptr;   // the START word
  kf::SpriteRenderer* sr = nullptr;
  bool isStart = false;  // the fade runs
  float alp = 1;         // the black's alpha

  static inline part1scr* instance = nullptr;
  static constexpr float kFadeStep = 0.02f;  // per frame: 50 frames

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

  void nextText();
};
