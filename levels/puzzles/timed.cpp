/*
 * Three independent props, driven by physics steps, by being enabled and by delayed calls. The
 * timetable is a chain: do1 and do2 schedule each other by name and share the index i, until it
 * reaches the end of times.
 */
#include "levels/puzzles/timed.h"

#include <string>

#include "core/SceneRefs.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

void goInvis::awake() {
  nt = kf::Engine::get().time.time;
  sr = object->get<kf::SpriteRenderer>();
  if (sr) clr = sr->color;
}

void goInvis::fixedUpdate() {
  if (flag || !sr) return;
  if (kf::Engine::get().time.time - nt < delay) return;
  // One step of the fade each physics step; it ends on alpha 0.
  float a = sr->color.a - speed;
  if (a <= 0) {
    a = 0;
    flag = true;
  }
  // Red, green and blue come from the colour kept in awake, but alpha is read back from the
  // sprite, so a tint changed later is overwritten once the fade runs.
  sr->color = {clr.r, clr.g, clr.b, a};
}

void animLag::onEnable() {
  if (!props::needs(*this, "go", go, "nothing to pose")) return;
  go->setRotation(kTurn);
  go->setLocalScale(kScale);
}

void lagAnimButton::start() {
  i = 0;
  if (times.empty()) return;  // no timetable: the object keeps the state the scene gave it
  invoke("do1", times[0]);
  i = 1;
}

// With times {2, 1, 3} the object shows at 2 s and hides at 3 s; the do1 at 6 s finds i at 3 and
// returns, leaving it hidden.
void lagAnimButton::do1() {
  if (i >= int(times.size())) return;
  if (kf::alive(go)) {
    go->setActive(true);
    if (!notMove) {
      // The first showing takes vects[1], because start has already moved i to 1.
      if (i < int(vects.size())) {
        go->setLocalPosition(vects[size_t(i)]);
      } else if (!warned_) {
        warned_ = true;
        kf::log::warn((kf::alive(object) ? object->path() : std::string("?")) +
                      ": lagAnimButton.vects: " + std::to_string(vects.size()) +
                      " positions for a timetable of " + std::to_string(times.size()) +
                      ", showings past them stay where they are");
      }
    }
  }
  invoke("do2", times[size_t(i)]);
  ++i;
}

void lagAnimButton::do2() {
  if (i >= int(times.size())) return;
  if (kf::alive(go)) go->setActive(false);
  invoke("do1", times[size_t(i)]);
  ++i;
}

KF_REGISTER(goInvis) {
  c.field("speed", &goInvis::speed);
  c.field("delay", &goInvis::delay);
  c.field("clr", &goInvis::clr);
  c.field("sr", &goInvis::sr);
  c.field("nt", &goInvis::nt);
  c.field("flag", &goInvis::flag);
}

KF_REGISTER(animLag) { c.field("go", &animLag::go); }

KF_REGISTER(lagAnimButton) {
  c.field("go", &lagAnimButton::go);
  c.field("notMove", &lagAnimButton::notMove);
  c.field("vects", &lagAnimButton::vects);
  c.field("times", &lagAnimButton::times);
  c.field("i", &lagAnimButton::i);
  c.op("do1", &lagAnimButton::do1);
  c.op("do2", &lagAnimButton::do2);
}
