/*
 * Links the scene's buttons and scripts to the hero, the end cover and the saved progress. awake()
 * publishes the level number in MyConst::playingLevel and makes sure a language is loaded; after
 * that the pad handlers steer the hero by setting mySpeed, turning him or calling jump(). The
 * hero, the cover and the music are tested with kf::alive before use, so a level that lacks one of
 * them still runs.
 */
#include "levels/worldScr.h"

#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/Sound.h"
#include "engine/runtime/Engine.h"
#include "levels/hero/lvlGhostGirl.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/levelEndBg.h"
#include "localisation/LocScr.h"

namespace {
constexpr int kMenuScene = 0;
constexpr int kRussian = 1;
}  // namespace

worldScr* worldScr::find() {
  kf::Object* o = kf::Engine::get().find(kObject);
  if (!kf::alive(o)) return nullptr;
  worldScr* w = o->get<worldScr>();
  return kf::alive(w) ? w : nullptr;
}

void worldScr::openLevel(int level) {
  // With nothing stored the highest level counts as 1, so opening level 1 writes nothing.
  if (level > readKey(Keys::level, 1)) writeKey(Keys::level, level);
}

void worldScr::awake() {
  // The first level is scene 3, so it gets 3 - 2 = 1; pass() in that scene opens 3 - 1 = 2.
  MyConst::playingLevel = levelId != 0 ? levelId : kf::Engine::get().sceneIndex() - 2;
  // Started without the menu and without the boot: the table was never filled.
  if (LocScr::text[0].empty()) LocScr::setLaguage(kRussian);
  // pass() only sets the cover's state and does not activate it, so a cover designed inactive is
  // switched on here.
  if (kf::alive(leb) && !leb->object->activeSelf()) leb->object->setActive(true);
}

void worldScr::start() {
  if (MyConst::music == 0 && kf::alive(sMusic)) sMusic->stop();
}

void worldScr::update() {
  kf::Engine& e = kf::Engine::get();
  if (!e.input.keyPressed("escape")) return;
  // The time scale belongs to the engine, so it is set back before leaving; otherwise a stopped
  // clock could follow into the menu.
  e.time.timeScale = 1;
  e.loadScene(kMenuScene);
}

void worldScr::pass() {
  isPass = true;
  if (kf::alive(leb)) leb->state = levelEndBg::kFadingIn;
  // The scene after this one holds the next level: its number is this scene's index - 1.
  openLevel(kf::Engine::get().sceneIndex() - 1);
}

void worldScr::playSound(int sID) {
  if (sID == 0) playIfSoundOn(sClick);
}

bool worldScr::heroFree() const { return isBoy && kf::alive(boy) && !boy->isBlock; }

void worldScr::clkLeft() {
  if (!heroFree()) return;
  boy->mySpeed = -boy->speed;
  if (boy->m_FacingRight) boy->Flip();
}

void worldScr::clkRight() {
  if (!heroFree()) return;
  boy->mySpeed = boy->speed;
  if (!boy->m_FacingRight) boy->Flip();
}

void worldScr::clkJump() {
  if (heroFree()) boy->jump();
}

// A release always stops him, blocked or not.
void worldScr::upLeft() {
  if (isBoy && kf::alive(boy)) boy->mySpeed = 0;
}
void worldScr::upRight() { upLeft(); }

KF_REGISTER(worldScr) {
  // 0 is within the range because it asks for the number derived from the scene index.
  c.field("levelId", &worldScr::levelId).within(0, worldScr::kLevels);
  c.field("boy", &worldScr::boy);
  c.field("girl", &worldScr::girl);
  c.field("leb", &worldScr::leb);
  c.field("sClick", &worldScr::sClick);
  c.field("sMusic", &worldScr::sMusic);
  c.field("isPass", &worldScr::isPass);
  c.field("isBoy", &worldScr::isBoy);
  c.op("pass", &worldScr::pass);
  c.op("playSound", &worldScr::playSound);
  c.op("clkLeft", &worldScr::clkLeft);
  c.op("clkRight", &worldScr::clkRight);
  c.op("clkJump", &worldScr::clkJump);
  c.op("upLeft", &worldScr::upLeft);
  c.op("upRight", &worldScr::upRight);
}
