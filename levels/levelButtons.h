// A sprite with a collider that works as a button inside a level: pressed it takes the tint, slid
// off it lets go, and released on it clicks and swaps one object for another (go1 off, go2 on).
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class levelButtons : public kf::Behaviour {
 public:
  kf::Object* go1 = nullptr;  // hidden by the press
  kf::Object* go2 = nullptr;  // shown by the press
  bool flag = false;          // pressed now
  kf::SpriteRenderer* sr = nullptr;
  kf::Color clr{0.4f, 0.6f, 0.4f, 1};  // pressed tint

  void awake() override;
  void onPointerDown(const kf::PointerHit&) override;
  void onPointerExit(const kf::PointerHit&) override;
  void onPointerUp(const kf::PointerHit&) override;

 private:
  void tint(kf::Color c);
};
