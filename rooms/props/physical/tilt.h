// Props steered by tilting the device (the device's acceleration, in g; (0, -1, 0) held upright).
//
// The lift climbs or sinks by `speed` every physics step while the device leans past 0.1 along y,
// between its two bounds (it may pass one by less than a step before it is set back onto it). The
// spiked ball, from chapter 13 on, is pushed by the tilt every frame and keeps its local up axis
// on a fixed point. The gravity room turns the hero's floor towards the side the device leans to;
// held flat, the room keeps whatever pull it last gave.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace tilt {
kf::Vec3 acceleration();  // the device's, as the engine read it this frame
}

class liftScr : public kf::Behaviour {
 public:
  float maxY = 0;       // highest world y
  float minY = 0;       // lowest world y
  float speed = 0.05f;  // units per physics step
  kf::Vec3 vec;         // last acceleration
  kf::Vec3 vec2;        // position being written

  static constexpr float kDeadZone = 0.1f;

  void fixedUpdate() override;
};

class boll1Scr : public kf::Behaviour {
 public:
  kf::Rigidbody* rb = nullptr;  // own body
  kf::Object* tr = nullptr;     // itself
  kf::Object* tr2 = nullptr;    // the point the ball keeps facing
  kf::Vec3 vec;                 // last acceleration
  kf::Vec2 pow{0, 0};           // force of the last frame
  float g = 40;                 // force per g of tilt

  static constexpr int kFromChapter = 13;

  void awake() override;
  void start() override;
  void update() override;
};

class gravRoom : public kf::Behaviour {
 public:
  kf::Vec3 vec;  // last acceleration

  static constexpr float kLean = 0.7f;
  static constexpr float kG = 9.81f;

  void update() override;
};
