/*
 * An object the player can drag while the level is lit, until it touches the dock. That contact
 * locks dragging and starts a chain of delayed calls, wht() and blc(), that blink it white and
 * black; then flag2 lets update() fade out sr1 and call startMove() on the level. Once the
 * blinking is over, a press stops ss1 and ss2 and a release resumes them.
 */
#include "levels/last/bagPauseScr.h"

#include "core/Sound.h"
#include "engine/physics/Physics.h"
#include "levels/last/lastLevelScr.h"
#include "levels/last/someStuffmove.h"

namespace {
const kf::Color kWhite{1, 1, 1, 1};
const kf::Color kBlack{0, 0, 0, 1};
const kf::Color kPressed{0.2f, 0.2f, 0.4f, 1};

void tint(kf::SpriteRenderer* s, kf::Color c) {
  if (kf::alive(s)) s->color = c;
}
}  // namespace

void bagPauseScr::start() {
  sr = sr2 = object->get<kf::SpriteRenderer>();
  if (kf::alive(go)) sr1 = go->get<kf::SpriteRenderer>();
  if (!kf::alive(lls)) lls = lastLevelScr::find();
}

bool bagPauseScr::lit() const { return kf::alive(lls) && lls->isLight; }

void bagPauseScr::paint(kf::Color c) {
  tint(sr1, c);
  tint(sr, c);
}

void bagPauseScr::onPointerDrag(const kf::PointerHit& hit) {
  if (!lit() || flag) return;
  vec = {hit.world.x, hit.world.y, 0};
  object->setPosition(vec);
}

void bagPauseScr::onPointerDown(const kf::PointerHit&) {
  if (!lit()) return;
  playIfSoundOn(s2);
  tint(sr, kPressed);
  // t keeps its final count, so this branch stays open after the last blink.
  if (t >= kBlinks) {
    if (kf::alive(ss1)) ss1->stop();
    if (kf::alive(ss2)) ss2->stop();
  }
}

void bagPauseScr::onPointerUp(const kf::PointerHit&) {
  if (!lit()) return;
  playIfSoundOn(s1);
  tint(sr, kWhite);
  if (t >= kBlinks) {
    if (kf::alive(ss1)) ss1->resume();
    if (kf::alive(ss2)) ss2->resume();
  }
}

void bagPauseScr::onTriggerEnter(kf::Collider* other) {
  if (flag || !other || other->object->name != kDock) return;
  // Set before the first delayed call, so a second contact cannot start a second chain; nothing
  // here clears it.
  flag = true;
  invoke("wht", kBeat);
}

void bagPauseScr::wht() {
  t += 1;
  paint(kWhite);
  invoke("blc", kBeat);
}

void bagPauseScr::blc() {
  t += 1;
  paint(kBlack);
  // Tested only after black, so t grows by two per blink and the chain always ends on black.
  if (t < kBlinks)
    invoke("wht", kBeat);
  else
    flag2 = true;
}

void bagPauseScr::update() {
  if (!flag2) return;
  clr.a -= kFadeStep;
  if (clr.a > 0) {
    tint(sr1, clr);
    return;
  }
  // Cleared first, so the hand-over below runs once.
  flag2 = false;
  clr.a = 0;
  if (kf::alive(lls)) lls->startMove();
  tint(sr, kWhite);
  tint(sr1, {1, 1, 1, 0});
  if (kf::alive(go)) go->setActive(false);
}

KF_REGISTER(bagPauseScr) {
  c.field("go", &bagPauseScr::go);
  c.field("ss1", &bagPauseScr::ss1);
  c.field("ss2", &bagPauseScr::ss2);
  c.field("lls", &bagPauseScr::lls);
  c.field("flag", &bagPauseScr::flag);
  c.field("flag2", &bagPauseScr::flag2);
  c.field("sr1", &bagPauseScr::sr1);
  c.field("sr2", &bagPauseScr::sr2);
  c.field("sr", &bagPauseScr::sr);
  c.field("s1", &bagPauseScr::s1);
  c.field("s2", &bagPauseScr::s2);
  c.field("vec", &bagPauseScr::vec);
  c.field("t", &bagPauseScr::t);
  c.field("clr", &bagPauseScr::clr);
  c.op("wht", &bagPauseScr::wht);
  c.op("blc", &bagPauseScr::blc);
}
