// The closing animation of the bonus world, played each time its object is turned on (by the
// director's goend): the hero figure g2 turns one way at t1 and back at t2 seconds; at t3 it gives
// way to g1 and the director's camera starts to drift on alone.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class endAnimbonus : public kf::Behaviour {
 public:
  kf::Object* g1 = nullptr;  // shown when the animation ends
  kf::Object* g2 = nullptr;  // the hero figure that turns; hidden at the end
  float t1 = 0, t2 = 0, t3 = 0;
  kf::SpriteRenderer* sr = nullptr;  // g2's

  void onEnable() override;
  void do1();
  void do2();
  void do3();
};
