// The lamp's flickering beams in the menu: three random beams at a time and a jittering light.
// The lamp gag blocks it while the lamp is off.
#pragma once

#include <vector>

#include "engine/core/Object.h"

class beamScr : public kf::Behaviour {
 public:
  int fps = 8;   // frames between redraws of the beams, minus one
  int fps2 = 6;  // frames between steps of the light, minus one
  std::vector<kf::Object*> beams;
  kf::Object* light = nullptr;
  int cadr = 0, cadr2 = 0;
  int i = 0, j = 0, k = 0;
  int state = 0;
  int co = 0;
  bool isBlock = false;

  void start() override;
  void update() override;
  // Blocking hides every beam; unblocking lets the cycle go on from where it stood.
  void Block(bool arg);
};
