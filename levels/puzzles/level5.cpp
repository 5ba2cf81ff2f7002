/*
 * Runs the flower hunt on four flags in MyConst: the flowers set them, and the watcher reads them
 * to show the goal and clears them when a passed level is torn down. The flags outlive the scenes,
 * so each flower checks its own in start and hides if it was already found. Presses count only
 * while playingLevel is 5.
 */
#include "levels/puzzles/level5.h"

#include <cmath>
#include <string>

#include "core/MyConst.h"
#include "core/SceneRefs.h"
#include "core/Sound.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "levels/worldScr.h"

namespace level5 {

bool& flag(int id) {
  static bool none = false;
  switch (id) {
    case 1:
      return MyConst::flag5_1;
    case 2:
      return MyConst::flag5_2;
    case 3:
      return MyConst::flag5_3;
    case 4:
      return MyConst::flag5_4;
    default:
      // Callers get a reference they can write true into, so the dummy is reset on each request
      // and a bad id reads as not found.
      none = false;
      return none;
  }
}

bool allFound() {
  return MyConst::flag5_1 && MyConst::flag5_2 && MyConst::flag5_3 && MyConst::flag5_4;
}

void clearAll() {
  MyConst::flag5_1 = MyConst::flag5_2 = MyConst::flag5_3 = MyConst::flag5_4 = false;
}

namespace {
void pick(kf::Behaviour& flower, kf::AudioSource* sound) {
  // Sound off means silence, for these flowers as for everything else.
  playIfSoundOn(sound);
  flower.object->setActive(false);
}
}  // namespace

}  // namespace level5

void touchLevel5::start() {
  if (id >= 1 && id <= 3 && level5::flag(id)) object->setActive(false);
}

void touchLevel5::onPointerDown(const kf::PointerHit&) {
  if (MyConst::playingLevel != level5::kLevel) return;
  if (id >= 1 && id <= 3) level5::flag(id) = true;
  kf::log::debug("level 5: flower " + std::to_string(id) + " found");
  level5::pick(*this, aus);
}

void touchLevel5v2::start() {
  if (MyConst::flag5_4) object->setActive(false);
}

void touchLevel5v2::update() {
  kf::Engine& e = kf::Engine::get();
  if (!e.input.pointerPressed() || MyConst::playingLevel != level5::kLevel) return;
  const kf::Vec2 p = e.input.pointer();
  const kf::Vec3 at = object->position();
  const float width = e.screenSize().x;
  // Distance is taken as a share of the screen's width: at 1000 pixels a press 40 away counts and
  // one 60 away does not. A width of 0 is refused before the division.
  if (width <= 0 || std::hypot(p.x - at.x, p.y - at.y) / width >= kReach) return;
  MyConst::flag5_4 = true;
  level5::pick(*this, ast);
}

void level5scr::start() {
  ws = worldScr::find();
  props::needs(*this, "girl", girl, "the level has no goal");
}

void level5scr::update() {
  // Polled, so coming back with all four flags already set shows the goal too.
  if (level5::allFound() && kf::alive(girl) && !girl->activeSelf()) girl->setActive(true);
}

void level5scr::onDestroy() {
  // `ws` is read even when its object went first: a scene's objects outlive their destroy hooks
  // until the scene is gone, and the director's `isPass` is what the hunt needs to know.
  if (level5::allFound() && ws && ws->isPass) level5::clearAll();
}

KF_REGISTER(touchLevel5) {
  c.field("id", &touchLevel5::id);
  c.field("aus", &touchLevel5::aus);
}

KF_REGISTER(touchLevel5v2) { c.field("ast", &touchLevel5v2::ast); }

KF_REGISTER(level5scr) { c.field("girl", &level5scr::girl); }
