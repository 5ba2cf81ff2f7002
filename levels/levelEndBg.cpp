/*
 * Moves a cover's alpha one step at a time and turns the end of a fade-in into a scene load. The
 * state, alpha and sprite list stay with the caller.
 */
#include "levels/levelEndBg.h"

#include "engine/runtime/Engine.h"

bool stepCoverFade(std::vector<kf::SpriteRenderer*>& sr, int& state, float speed, kf::Color& clr) {
  using C = levelEndBg;
  if (state == C::kFadingOut || state == C::kFadingIn) {
    if (state == C::kFadingOut) {
      // From alpha 1 at 0.016 a step, 62 steps leave 0.008 and the 63rd is clamped to 0.
      clr.a -= speed;
      if (clr.a <= 0) {
        clr.a = 0;
        state = C::kIdle;
      }
    } else {
      clr.a += speed;
      if (clr.a >= 1) {
        clr.a = 1;
        state = C::kOpaque;
      }
    }
    for (kf::SpriteRenderer* s : sr)
      if (kf::alive(s)) s->color = clr;
  }
  // In the same step as the fade-in ends.
  if (state != C::kOpaque) return false;
  // Idle again before returning true, so the next step cannot report the same fade-in twice.
  state = C::kIdle;
  return true;
}

void levelEndBg::fixedUpdate() {
  if (!stepCoverFade(sr, state, speed, clr)) return;
  kf::Engine& e = kf::Engine::get();
  e.loadScene(e.sceneIndex() + 1);
}

void levelEndBg::finishFadeOut() {
  if (state != kFadingOut) return;
  clr.a = 0;
  state = kIdle;
  for (kf::SpriteRenderer* s : sr)
    if (kf::alive(s)) s->color = clr;
}

KF_REGISTER(levelEndBg) {
  c.field("sr", &levelEndBg::sr);
  c.field("state", &levelEndBg::state).within(0, 3);
  c.field("speed", &levelEndBg::speed).above(0, 1);
  c.field("clr", &levelEndBg::clr);
}
