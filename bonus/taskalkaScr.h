// The finger carrier of the bonus world: a grip that rides on the hero while it is on (between
// the first and the second girl). A finger put down on it takes the hero out of his own hands
// (myBlock) and out of gravity, and his body chases that finger at 7 times the distance a second;
// let go, he stops where he is and falls, and walks again.
//
// It follows the finger that pressed it, not the first finger on the screen: a thumb still on the
// pad must not be where the hero flies to. Turned off in mid-carry (the second girl reached), it
// lets go: the next time it were on, no finger would be holding it.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class lvlPlayerScr;

class taskalkaScr : public kf::Behaviour {
 public:
  kf::Object* tr = nullptr;     // the carried body's object
  kf::Rigidbody* rb = nullptr;  // the carried body
  lvlPlayerScr* lps = nullptr;  // the hero
  kf::Vec3 vec;                 // the finger's world position
  float spd = 7;
  bool flag = false;  // a finger holds it

  void update() override;
  void onDisable() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerDrag(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;

 private:
  kf::Vec2 finger_;  // screen point of the finger that holds it
  void follow();
};
