/*
 * The shared fade step works on sr, state and clr; its true result is what schedules actPost(),
 * which does nothing without a live `post`.
 */
#include "levels/last/LevelEndBg2.h"

void LevelEndBg2::fixedUpdate() {
  if (stepCoverFade(sr, state, speed, clr)) invoke("actPost", kPostDelay);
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
