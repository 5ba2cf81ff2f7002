// The campfire of room 5: a finger pressed on it takes a flame (room5scr carries it). Its crackle
// grows louder as the hero comes near it or near its second fire point.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

class fireScr : public kf::Behaviour {
 public:
  kf::AudioSource* sFire = nullptr;
  kf::Object* go = nullptr;  // a second fire point
  float xx = 0, yy = 0;      // distances from the hero

  void update() override;
  void onPointerDown(const kf::PointerHit& hit) override;

  static constexpr float kHeard = 4;
  static float volumeAt(float distance);

 private:
  bool silent_ = false;  // the volume was set to 0 once already
};
