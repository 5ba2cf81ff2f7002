// Pulsing opacity and texture tiling for scenery, and captions that fade before a screen edge.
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

// A world caption that a following camera sweeps past: shown while its whole width lies inside
// the shown world, faded out over `band` as an end nears either side edge, and gone before the
// edge would cut it, so the screen never shows a fragment of it. `halfWidth` is half the widest
// the caption gets (in either language), measured from its object.
class edgeFade : public kf::Behaviour {
 public:
  float halfWidth = 4;  // world units
  float band = 1;       // world units
  kf::TextMesh* text = nullptr;
  float alpha = 1;    // the caption's own opacity (taken again when other code sets it)
  float written = 1;  // the opacity this last gave the caption

  void awake() override;
  void lateUpdate() override;
  // How much of the caption's opacity shows with the camera at camX showing `visibleWidth`.
  float shown(float camX, float visibleWidth) const;
};
