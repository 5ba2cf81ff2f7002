// The idle gag of the main page: left alone for 20 seconds, the hero falls asleep to a track of
// his own; the next touch wakes him with a start and brings the menu music back.
#pragma once

#include "engine/core/Object.h"

namespace kf {
class AudioSource;
}

class MenuEE2 : public kf::Behaviour {
 public:
  kf::Object* hs = nullptr;           // asleep
  kf::Object* ha = nullptr;           // woken
  float timer = 20;                   // seconds left until he falls asleep
  kf::AudioSource* mm = nullptr;      // the menu music
  kf::AudioSource* dopmus = nullptr;  // his sleeping track

  void update() override;
};
