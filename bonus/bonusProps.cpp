/*
 * Drives an object along x from a stored position written back whole, so y and z stay as awake
 * read them.
 */
#include "bonus/bonusProps.h"

void bonusPause::awake() {
  tr = object;
  vec = object->position();
  xx = vec.x;
}

void bonusPause::fixedUpdate() {
  const float x = tr->position().x;  // before this step's move
  vec.x += speed;
  // With xx 0, end 2 and speed 0.5, an x of 2.5 is put back to 2 and speed becomes -0.5.
  if (x > xx + end) {
    vec.x = xx + end;
    speed = -speed;
  }
  if (x < xx - start) {
    vec.x = xx - start;
    speed = -speed;
  }
  tr->setPosition(vec);
}

KF_REGISTER(bonusPause) {
  c.field("start", &bonusPause::start).within(0, 10000);
  c.field("end", &bonusPause::end).within(0, 10000);
  c.field("speed", &bonusPause::speed).within(-100, 100);
  c.field("tr", &bonusPause::tr);
  c.field("vec", &bonusPause::vec);
  c.field("xx", &bonusPause::xx);
}

KF_REGISTER(bonusFog) {}
