// A figure steered with a finger: while held it flies towards the finger that holds it, at 13
// units a second from 3 units away and slower the nearer it comes, stopping on each axis within
// 0.3 of the finger; let go, it hangs where it is (no gravity, no drift), so the hero can stand
// on it. It follows the finger that pressed it, not simply the first one down, so a player
// holding the pad with one hand can steer with the other.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class levelReplaseStuff : public kf::Behaviour {
 public:
  kf::Rigidbody* rb = nullptr;
  float maxSpeed = 8;  // recomputed while dragged
  float angle = 0;     // radians, from the finger to the figure
  kf::Vec3 mp;         // the finger, in the world
  kf::Object* tr = nullptr;
  kf::Vec2 speed;    // the velocity last set
  bool flag = true;  // hold still

  static constexpr float kTop = 13;     // units a second
  static constexpr float kNear = 3;     // slower within this distance
  static constexpr float kStop = 0.3f;  // still on an axis this close

  void start() override;
  void update() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerDrag(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;

  // The velocity towards a finger at `to` from a figure at `at`.
  static kf::Vec2 towards(kf::Vec2 at, kf::Vec2 to);
};
