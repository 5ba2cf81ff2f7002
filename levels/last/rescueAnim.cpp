/*
 * Enabling it starts two independent courses, a flash fading in physics steps and a timed call
 * that switches `next` on.
 */
#include "levels/last/rescueAnim.h"

#include <algorithm>

void rescueAnim::onEnable() {
  if (kf::alive(flash)) flash->color.a = 1;
  invoke("done", delay);
}

void rescueAnim::fixedUpdate() {
  // At 0.03 a step the 34th would pass below 0 and is held there.
  if (kf::alive(flash)) flash->color.a = std::max(flash->color.a - fade, 0.0f);
}

void rescueAnim::done() {
  if (kf::alive(next)) next->setActive(true);
}

KF_REGISTER(rescueAnim) {
  c.field("flash", &rescueAnim::flash);
  c.field("next", &rescueAnim::next);
  c.field("delay", &rescueAnim::delay).within(0, 60);
  c.field("fade", &rescueAnim::fade).within(0, 1);
  c.op("done", &rescueAnim::done);
}
