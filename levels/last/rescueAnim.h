// The last level's rescue: shown by the Pause that saves the girl. A white flash fades over the
// view and `delay` seconds later the darkness (`next`, carrying onBlack) comes on.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"

class rescueAnim : public kf::Behaviour {
 public:
  kf::SpriteRenderer* flash = nullptr;
  kf::Object* next = nullptr;
  float delay = 1;     // seconds
  float fade = 0.03f;  // alpha of the flash per physics step

  void onEnable() override;
  void fixedUpdate() override;
  void done();
};
