/*
 * Press, exit and release share `flag`: the press raises it and either way out clears it, so one
 * press acts at most once.
 */
#include "levels/last/doitLastLelvel.h"

#include "core/Sound.h"

namespace {
const kf::Color kWhite{1, 1, 1, 1};
const kf::Color kPressed{0.3f, 0.3f, 0.3f, 1};
}  // namespace

void doitLastLelvel::awake() {
  if (!sr) sr = object->get<kf::SpriteRenderer>();
}

void doitLastLelvel::onPointerDown(const kf::PointerHit&) {
  flag = true;
  if (kf::alive(sr)) sr->color = kPressed;
}

void doitLastLelvel::onPointerExit(const kf::PointerHit&) {
  if (kf::alive(sr)) sr->color = kWhite;
  flag = false;
}

void doitLastLelvel::onPointerUp(const kf::PointerHit&) {
  // A release whose press has already slid off does nothing.
  if (!flag) return;
  if (kf::alive(sr)) sr->color = kWhite;
  flag = false;
  playIfSoundOn(s2);
  playIfSoundOn(s1);
  // Nothing here hides `go` again, so further clicks just leave it shown.
  if (kf::alive(go)) go->setActive(true);
}

KF_REGISTER(doitLastLelvel) {
  c.field("s1", &doitLastLelvel::s1);
  c.field("s2", &doitLastLelvel::s2);
  c.field("go", &doitLastLelvel::go);
  c.field("sr", &doitLastLelvel::sr);
  c.field("flag", &doitLastLelvel::flag);
}
