// The action button beside the house door: a tap (the finger goes down and up on it without
// sliding off) enters the house (id 0) or leaves it (id 1). The button swells while held.
//
// The house and the room in front of it take the tap through `enterToHouse` and `leaveHouse`,
// which those rooms set when they come up and clear when they go; until then a tap is logged and
// does nothing.
#pragma once

#include <functional>

#include "engine/core/Object.h"

class doItScr : public kf::Behaviour {
 public:
  int id = 0;         // 0 enter the house, 1 leave it
  bool isOn = false;  // the finger is down on the button and has not slid off
  kf::Object* tr = nullptr;
  kf::Vec3 vec;  // local scale at start

  static constexpr float kHeld = 1.2f;
  static inline std::function<void()> enterToHouse;  // room 5
  static inline std::function<void()> leaveHouse;    // the house

  void start() override;
  void onPointerDown(const kf::PointerHit&) override;
  void onPointerExit(const kf::PointerHit&) override;
  void onPointerUp(const kf::PointerHit&) override;
};
