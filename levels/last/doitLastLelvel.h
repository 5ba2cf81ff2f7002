// A sprite button of the last level: pressed it darkens, slid off it forgets the press, let go on
// it sounds (with sound effects on) and shows `go`.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/render/Render.h"

class doitLastLelvel : public kf::Behaviour {
 public:
  kf::AudioSource* s1 = nullptr;
  kf::AudioSource* s2 = nullptr;
  kf::Object* go = nullptr;
  kf::SpriteRenderer* sr = nullptr;
  bool flag = false;  // pressed

  void awake() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerExit(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;
};
