// Room 4's super key: a physical key tagged "super" that the player steers with a finger. It
// flies towards the finger at up to 13 units a second, slowing within 3 units and stopping on each
// axis within 0.3; let go, it falls and keeps its speed, so it can be thrown. Once chapter 14's
// second button has taken its platform away it can no longer be steered.
//
// It is never lost: from chapter 8 on, a key that leaves room 4's corridor (below its floors or
// past its end walls) is put back beside the hero, or at chapter 14's fall-back point.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class superKeyScr : public kf::Behaviour {
 public:
  kf::Rigidbody* rb = nullptr;
  kf::Object* tr = nullptr;
  float maxSpeed = 8;
  float angle = 0;  // radians, from the finger to the key
  kf::Vec3 mp;      // the finger's world point
  kf::Vec2 speed;

  static inline superKeyScr* instance = nullptr;

  static constexpr float kTopSpeed = 13;
  static constexpr float kSlowWithin = 3;
  static constexpr float kStopWithin = 0.3f;
  static constexpr kf::Vec3 kFallBack{93.5f, -2, 0};  // local, chapter 14
  static constexpr float kFallOut = -20;              // local y, chapter 14
  // Room 4's corridor in world units: a key outside it is put back.
  static constexpr float kMinX = -40.5f, kMaxX = 153, kMinY = 4;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerDrag(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;

  void Set(float x, float y);
  void SetX(float x);
  void SetY(float y);
  void freeze();  // hangs where it is: no gravity, no speed
  void drop();    // falls
  kf::Vec2 velocity() const;
  void setVelocity(kf::Vec2 v);

 private:
  void keepInWorld();
};
