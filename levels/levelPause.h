// The level's pause panel. Shown, it stops the game and slides 280 units down from its place
// above the screen, 20 units a frame; resumed, it slides back up and only then lets time run.
// The slide counts frames, so it moves while time stands still.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class levelPause : public kf::Behaviour {
 public:
  kf::Object* pauseBlock = nullptr;  // the sliding panel
  kf::RectTransform* rt = nullptr;
  bool isStart = false;   // sliding in
  bool isFinish = false;  // sliding out
  float speed = 20;       // interface units per frame
  float startPos = 0;     // the panel's local y at rest

  static constexpr float kDrop = 280;

  void onEnable() override;
  void start() override;
  void update() override;

  void resumeGame();
  void clkMenu();
  void clkSound();
  void clkMusic();
};
