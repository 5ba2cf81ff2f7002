// The pad's missing left arrow, loose in room 1. The springy spot shakes it down; once it has
// landed the player drags it onto the empty left slot of the pad, which brings the button back.
// Let go of anywhere else, it stays there (on screen), in front of everything and no longer solid.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

class rightT : public kf::Behaviour {
 public:
  kf::AudioSource* aus = nullptr;  // it clicks into the slot
  kf::Vec3 fin;                    // the empty slot, in the world
  bool ist = true;                 // not picked up yet
  bool fall = false;
  bool can = false;  // it may be dragged
  kf::Vec3 v;        // where it is while falling

  static constexpr float kRest = 1.48f;  // it lands at this height
  static constexpr float kDrop = 0.06f;  // per physics step
  static constexpr float kLift = 0.3f;   // held a little above the finger
  static constexpr int kHeldOrder = 15;

  void start() override;
  void fixedUpdate() override;
  void onPointerDown(const kf::PointerHit&) override;
  void onPointerDrag(const kf::PointerHit& hit) override;

  void fallNow();
};
