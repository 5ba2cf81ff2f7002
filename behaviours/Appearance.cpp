/*
 * Swings a sprite's or image's alpha between two limits, sets a sprite's tiling from its scale,
 * and fades a text near the sides of the camera's view. The drawn component is looked up in awake.
 * An object without one is left as it is.
 */
#include "behaviours/Appearance.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"

void AlphaSwingScr::awake() {
  sprite = object->get<kf::SpriteRenderer>();
  if (!sprite) image = object->get<kf::UiImage>();
  if (sprite) color = sprite->color;
  if (image) color = image->color;
}

void AlphaSwingScr::update() {
  const float hi = std::max(alphaRange.x, alphaRange.y);
  const float lo = std::min(alphaRange.x, alphaRange.y);
  // speed is a step for each update, not for each second, and its sign is the direction. color is
  // the copy taken in awake, so a colour set elsewhere later is overwritten.
  float a = color.a + speed;
  if (speed > 0) {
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
    const kf::Vec3 s = object->localScale();
    r->tiling = {s.x * 0.5f, s.y * 0.5f};
  }
}

void edgeFade::awake() {
  text = object->get<kf::TextMesh>();
  if (text) alpha = written = text->color.a;
}

float edgeFade::shown(float camX, float visibleWidth) const {
  // A frame's lag behind a camera that moved after this hook ran is kept out of sight too.
  constexpr float kLag = 0.25f;
  // Space left between the text's outer edge and the side of the view. With a view 10 wide,
  // halfWidth 1 and the text 3 from the camera it is 5 - 0.25 - 1 - 3 = 0.75, which a band of 1.5
  // turns into 0.5.
  const float room =
      visibleWidth * 0.5f - kLag - halfWidth - std::fabs(object->position().x - camX);
  return band > 0 ? std::clamp(room / band, 0.0f, 1.0f) : (room >= 0 ? 1.0f : 0.0f);
}

void edgeFade::lateUpdate() {
  const kf::Camera* cam = kf::Engine::get().mainCamera();
  if (!text || !cam) return;
  // An alpha other than the last one written was set elsewhere and becomes the new base; without
  // the two values the fade would multiply its own result each frame.
  if (text->color.a != written) alpha = text->color.a;
  written = alpha * shown(cam->object->position().x, cam->visibleWidth());
  text->color.a = written;
}

KF_REGISTER(edgeFade) {
  c.field("halfWidth", &edgeFade::halfWidth);
  c.field("band", &edgeFade::band);
}

KF_REGISTER(AlphaSwingScr) {
  c.field("alphaRange", &AlphaSwingScr::alphaRange);
  c.field("speed", &AlphaSwingScr::speed);
}

KF_REGISTER(ScaleMat) {}
