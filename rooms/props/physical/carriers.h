// Platforms that carry or vanish.
//
// The carrier takes the hero along with the assembly it belongs to while he is inside its
// trigger. It does so by moving him by the distance the carrier moved since the last physics
// step, never by making him a child of the assembly: a child would be switched off with it when
// the room turns the assembly's section off, and the hero must never be switched off by a prop.
// Only the hero is carried, and only while his own body is in the trigger.
//
// The short-lived platform (the one the player taps into being) destroys itself after 7 seconds.
#pragma once

#include "engine/core/Object.h"

class moovePlayerInHere : public kf::Behaviour {
 public:
  kf::Object* tr = nullptr;  // itself
  kf::Vec3 vec;              // position at start
  float dx = 0;              // x motion in the last frame
  float lx = 0;              // x in the last frame
  bool flag = false;         // something tagged "Player" stayed in the trigger last step

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(kf::Collider* other) override;
  void onTriggerStay(kf::Collider* other) override;
  void onTriggerExit(kf::Collider* other) override;

  bool carrying() const { return carrying_; }

 private:
  bool isHero(const kf::Collider* other) const;
  bool carrying_ = false;
  kf::Vec3 last_;  // where the carrier was at the last physics step
};

class platform2scr : public kf::Behaviour {
 public:
  float startTime = 0;  // game seconds when it appeared

  static constexpr float kLife = 7;

  void start() override;
  void update() override;
};
