// The pad's missing right arrow hides on the pause panel's Continue button, invisible, following
// it as the panel slides. Pressing Continue there shows it; dragged onto the empty right slot of
// the pad, it brings the button back.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

class leftT : public kf::Behaviour {
 public:
  kf::Object* resume = nullptr;  // the Continue button
  kf::Vec3 fin;                  // the empty slot, in the world
  kf::Vec3 vec;                  // where it is while dragged
  kf::Vec3 vec2;                 // where it started
  bool can = false;
  bool ist = true;                     // still hidden
  bool firstTime = true;               // the reveal sound has not played yet
  kf::AudioSource* aus = nullptr;      // the reveal
  kf::AudioSource* ausBlop = nullptr;  // into the slot

  static constexpr float kLift = 0.2f;  // held a little above the finger
  static constexpr float kStartLift = 0.6f;

  void start() override;
  void update() override;
  void onPointerDown(const kf::PointerHit&) override;
  void onPointerDrag(const kf::PointerHit& hit) override;
};
