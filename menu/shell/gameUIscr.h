// The shell scene's button relay: the interface's bindings aim at this object on the canvas, and
// it passes every press on to the live GameScr (none: the press is dropped).
#pragma once

#include "engine/core/Object.h"

class gameUIscr : public kf::Behaviour {
 public:
  void clkLeft();
  void clkRight();
  void clkUp();
  void clkStop();
  void clkKeyboard();
  void clkPause();
  void clkHelp() {}
};
