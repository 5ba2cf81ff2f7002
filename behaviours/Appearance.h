// Pulsing opacity and texture tiling for scenery.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

// Swings the opacity of its sprite (or, without one, its interface image) within alphaRange.
class AlphaSwingScr : public kf::Behaviour {
 public:
  kf::Vec2 alphaRange;  // either order
  float speed = 0.1f;   // per frame
  kf::Color color;
  kf::SpriteRenderer* sprite = nullptr;
  kf::UiImage* image = nullptr;

  void awake() override;
  void update() override;
};

// Tiles the texture of a stretched object instead of stretching it.
class ScaleMat : public kf::Behaviour {
 public:
  void awake() override;
};
