// The controller of a shell scene: turns the pad into the hero's moves, keeps him from walking
// off the left edge when the scene says so, opens the "pause" scene on top of this one and shows
// the on-screen keyboard, made from the "Keyboard" template the first time a shell scene runs and
// kept from then on. When the scene goes, the keyboard is put away with it.
#pragma once

#include "engine/core/Object.h"

class PlayerScr;

class GameScr : public kf::Behaviour {
 public:
  bool canGoBack = true;
  PlayerScr* player = nullptr;  // taken before the first frame

  static inline GameScr* instance = nullptr;
  static constexpr float kLeftEdge = -7.5f;
  static constexpr const char* kPauseScene = "pause";
  static constexpr const char* kKeyboard = "Keyboard";

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void clkLeft();
  void clkRight();
  void clkUp();
  void clkStop();
  void clkKeyboard();
  void clkHelp() {}
  // One pause scene at a time: a press while it is open (or asked for) does nothing.
  void clkPause();
  void keyboardSignal();
};
