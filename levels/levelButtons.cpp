/*
 * A press raises flag, sliding off drops it, and a release finding it down does nothing, so only a
 * press held on the sprite until release clicks and swaps the objects.
 */
#include "levels/levelButtons.h"

#include "levels/levelClick.h"

namespace {
const kf::Color kWhite{1, 1, 1, 1};
}

void levelButtons::awake() {
  // A renderer already set through the registered field is kept.
  if (!sr) sr = object->get<kf::SpriteRenderer>();
}

void levelButtons::tint(kf::Color c) {
  if (kf::alive(sr)) sr->color = c;
}

void levelButtons::onPointerDown(const kf::PointerHit&) {
  flag = true;
  tint(clr);
}

void levelButtons::onPointerExit(const kf::PointerHit&) {
  flag = false;
  tint(kWhite);
}

void levelButtons::onPointerUp(const kf::PointerHit&) {
  if (!flag) return;
  flag = false;
  levelClick();
  if (kf::alive(go1)) go1->setActive(false);
  if (kf::alive(go2)) go2->setActive(true);
  tint(kWhite);
}

KF_REGISTER(levelButtons) {
  c.field("go1", &levelButtons::go1);
  c.field("go2", &levelButtons::go2);
  c.field("flag", &levelButtons::flag);
  c.field("sr", &levelButtons::sr);
  c.field("clr", &levelButtons::clr);
}
