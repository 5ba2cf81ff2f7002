// A lift driven by a finger: while the finger is held above or below it, its body moves towards the
// finger at a steady speed, and stops within 0.15 of it or when the finger lifts. Its bounds stop
// the drive outwards but do not hold the lift: one pushed past a bound stays there until driven
// back.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class liftScr2 : public kf::Behaviour {
 public:
  kf::Vec2 minMaxY;  // lowest and highest local y
  float maxSpeed = 3;
  kf::Rigidbody* rb = nullptr;
  kf::Object* tr = nullptr;
  kf::Vec3 vec;    // the finger's world point
  kf::Vec2 speed;  // the body's velocity, set every frame

  static constexpr float kStill = 0.15f;

  void start() override;
  void update() override;
  void onPointerDrag(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;

  bool bodyLogged = false;  // bookkeeping: a lift without a body is logged once
};
