/*
 * Shows a press by changing the object's scale. start() records the resting scale, and each press
 * grows from that record, not from the current scale, so repeated presses cannot add up.
 */
#include "levels/puzzles/touchThisLevel.h"

#include "core/SceneRefs.h"
#include "levels/levelClick.h"

void touchThisLevel::start() {
  vec = object->localScale();
  if (isThis) props::needs(*this, "go", go, "the right answer reveals nothing");
}

void touchThisLevel::onPointerDown(const kf::PointerHit&) {
  // With f at 0.25, a resting (1, 1, 1) becomes (1.25, 1.25, 1).
  object->setLocalScale({vec.x + f, vec.y + f, vec.z});
}

void touchThisLevel::onPointerExit(const kf::PointerHit&) { object->setLocalScale(vec); }

void touchThisLevel::onPointerUp(const kf::PointerHit&) {
  levelClick();
  object->setLocalScale(vec);
  if (isThis && kf::alive(go)) go->setActive(true);
}

KF_REGISTER(touchThisLevel) {
  c.field("isThis", &touchThisLevel::isThis);
  c.field("f", &touchThisLevel::f);
  c.field("vec", &touchThisLevel::vec);
  c.field("go", &touchThisLevel::go);
}
