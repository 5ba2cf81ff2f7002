// A sliding stone door. goUp slides it open, goDown closed, at 8 units a second along its axis (y,
// or x with switchToX); a command while it moves just turns it round. The grinding starts with the
// first command of a run and stops when the door arrives, so a door pressed again on its way makes
// no second sound.
//
// A closing door never comes down on the hero: while anything tagged "Player" is at the check point
// under its edge it stops (and the grinding with it) and goes on by itself once the way is free.
#pragma once

#include "engine/core/Object.h"

class door2scr : public kf::Behaviour {
 public:
  bool switchToX = false;
  kf::Vec2 minmaxY;  // x: closed, y: open; local units along the sliding axis
  int move = 0;      // 0 at rest, 1 opening, 2 closing
  bool block = false;
  kf::Vec3 vec;  // target local position
  kf::Object* tr = nullptr;
  kf::Object* m_GroundCheck = nullptr;
  static constexpr float k_GroundedRadius = 0.2f;
  bool flag = true;  // the next command may start the grinding

  static constexpr float kSpeed = 8;

  void awake() override;
  void update() override;

  void goUp();
  void goDown();

  bool checkLogged = false;  // bookkeeping: a missing check point is logged once

 private:
  void command(int to);
  bool heroUnder();
};
