#include "levels/levelEndBg.h"

#include "engine/runtime/Engine.h"

void levelEndBg::paint() {
  for (kf::SpriteRenderer* s : sr)
    if (kf::alive(s)) s->color = clr;
}

void levelEndBg::fixedUpdate() {
  if (state == kFadingOut) {
    clr.a -= speed;
    if (clr.a <= 0) {
      clr.a = 0;
      state = kIdle;
    }
    paint();
  } else if (state == kFadingIn) {
    clr.a += speed;
    if (clr.a >= 1) {
      clr.a = 1;
      state = kOpaque;
    }
    paint();
  }
  // In the same step as the fade-in ends.
  if (state == kOpaque) {
    state = kIdle;
    kf::Engine& e = kf::Engine::get();
    e.loadScene(e.sceneIndex() + 1);
  }
}

KF_REGISTER(levelEndBg) {
  c.field("sr", &levelEndBg::sr);
  c.field("state", &levelEndBg::state).within(0, 3);
  c.field("speed", &levelEndBg::speed).above(0, 1);
  c.field("clr", &levelEndBg::clr);
}
