// The lamp gag of the main page: holding the lamp switches it off; after a few switches the hero
// in its light may, rarely, come back as a banana. The banana's own flipping (ScaleChange) ends
// with Change(), a short blackout after which the hero is always back.
#pragma once

#include "engine/core/Object.h"

class beamScr;

class MenuEE : public kf::Behaviour {
 public:
  beamScr* beams = nullptr;
  kf::Object* hero = nullptr;
  kf::Object* shadow = nullptr;
  kf::Object* light = nullptr;
  kf::Object* banano = nullptr;
  int count = 0;      // switches so far
  bool arg1 = false;  // the light comes back from Change(): no banana this time

  void Clk1(bool arg);  // true: lamp off; false: lamp on
  void Change();
  void clkF();
};
