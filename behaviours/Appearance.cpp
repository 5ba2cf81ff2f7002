/*
 * Steps an opacity back and forth between two bounds, once per update, and sets a sprite's tiling
 * a single time from its object's scale.
 */
#include "behaviours/Appearance.h"

#include <algorithm>

void AlphaSwingScr::awake() {
  sprite = object->get<kf::SpriteRenderer>();
  if (!sprite) image = object->get<kf::UiImage>();
  if (sprite) color = sprite->color;
  if (image) color = image->color;
}

void AlphaSwingScr::update() {
  const float hi = std::max(alphaRange.x, alphaRange.y);
  const float lo = std::min(alphaRange.x, alphaRange.y);
  float a = color.a + speed;
  if (speed > 0) {
    // Stops at the bound before turning: with a top of 1 and speed 0.1, 0.95 would reach 1.05, so
    // 1 is shown and the next frame gives 0.9.
    if (a > hi) {
      speed = -speed;
      a = hi;
    }
  } else if (a < lo) {
    speed = -speed;
    a = lo;
  }
  color.a = a;
  if (sprite) sprite->color = color;
  if (image) image->color = color;
}

void ScaleMat::awake() {
  if (auto* r = object->get<kf::SpriteRenderer>()) {
    // Half a repeat for each unit of scale: a scale of 4 by 2 gives a tiling of 2 by 1.
    const kf::Vec3 s = object->localScale();
    r->tiling = {s.x * 0.5f, s.y * 0.5f};
  }
}

KF_REGISTER(AlphaSwingScr) {
  c.field("alphaRange", &AlphaSwingScr::alphaRange);
  c.field("speed", &AlphaSwingScr::speed);
}

KF_REGISTER(ScaleMat) {}
