// The shell scene's camera: with `fewScreens` set it steps, never glides, to the 16-unit screen
// the hero stands in, after every frame's updates. The screen index truncates toward zero twice
// (hero x + 8, then the division by 16), so screen 0 covers x above -24 and below 8, twice as wide
// as the others; scenes start the hero on screen 0 and wall off its left half.
#pragma once

#include "engine/core/Object.h"

class PlayerScr;

class CameraScr : public kf::Behaviour {
 public:
  bool fewScreens = false;
  int cameraPos = 0;            // the screen shown
  PlayerScr* player = nullptr;  // taken before the first frame

  static constexpr float kScreen = 16;
  static int screenOf(float heroX);

  void start() override;
  void lateUpdate() override;
};
