/*
 * A driven local y is written to the object every physics step, and the brake works only by
 * setting `speed` to 0, so a stopped object is held in place.
 */
#include "levels/last/someStuffmove.h"

#include "engine/physics/Physics.h"

void someStuffmove::awake() {
  tr = object;
  shelf = speed;
}

void someStuffmove::start() { vec = object->localPosition(); }

void someStuffmove::fixedUpdate() {
  vec.y += speed;
  // The overshoot is dropped: with `min` -5, a step from -4.95 to -5.1 lands exactly on `max`.
  if (vec.y < min) vec.y = max;
  object->setLocalPosition(vec);
}

void someStuffmove::onTriggerEnter(kf::Collider* other) {
  if (flag || !other) return;
  const std::string& n = other->object->name;
  if (n != "Girl" && n != "Player") return;
  // Both go back, whichever of them was touched.
  if (kf::alive(girl)) girl->setPosition(kGirlStart);
  if (kf::alive(boy)) boy->setPosition(kBoyStart);
}

KF_REGISTER(someStuffmove) {
  c.field("girl", &someStuffmove::girl);
  c.field("boy", &someStuffmove::boy);
  c.field("min", &someStuffmove::min);
  c.field("max", &someStuffmove::max);
  c.field("speed", &someStuffmove::speed);
  c.field("shelf", &someStuffmove::shelf);
  c.field("tr", &someStuffmove::tr);
  c.field("vec", &someStuffmove::vec);
  c.field("flag", &someStuffmove::flag);
  c.op("stop", &someStuffmove::stop);
  c.op("resume", &someStuffmove::resume);
}
