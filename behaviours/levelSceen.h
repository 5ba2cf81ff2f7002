// A five-page interface strip flipped by horizontal swipes: it follows the finger, moves on after a
// long swipe and settles back after a short one. Pages lie at x 0, -1920, ... -7680. Whatever the
// finger does, the strip comes to rest on a page, and a finger that does not move never moves it;
// a press that began while the strip was moving by itself is ignored until it lifts.
#pragma once

#include "engine/core/Object.h"

class levelSceen : public kf::Behaviour {
 public:
  float w2 = 960;
  float w4 = 1920;
  float speed = 3000;  // units per second of an automatic move
  float st = 0;        // current page, 0 to -4
  int got = 0;         // automatic move: 0 back to the page, 1 to the next, 2 to the previous
  bool block = false;  // an automatic move runs; input waits
  bool flag = false;
  float xx = 0;  // pointer x when the press began, screen pixels
  kf::Vec3 vec;
  bool pressed = false;   // the finger down now pressed while the pager took input
  bool dragging = false;  // it has left the dead zone, and the strip follows it

  void start() override;
  void update() override;

 private:
  void apply();
};
