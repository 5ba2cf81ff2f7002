#include "levels/last/LevelEndBg2.h"

void LevelEndBg2::paint() {
  for (kf::SpriteRenderer* s : sr)
    if (kf::alive(s)) s->color = clr;
}

void LevelEndBg2::fixedUpdate() {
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
    invoke("actPost", kPostDelay);
  }
}

void LevelEndBg2::actPost() {
  if (kf::alive(post)) post->setActive(true);
}

KF_REGISTER(LevelEndBg2) {
  c.field("sr", &LevelEndBg2::sr);
  c.field("state", &LevelEndBg2::state).within(0, 3);
  c.field("post", &LevelEndBg2::post);
  c.field("speed", &LevelEndBg2::speed).above(0, 1);
  c.field("clr", &LevelEndBg2::clr);
  c.op("actPost", &LevelEndBg2::actPost);
}
