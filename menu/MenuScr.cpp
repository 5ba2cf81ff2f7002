#include "menu/MenuScr.h"

#include <string>

#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/SceneOps.h"
#include "core/Sound.h"
#include "core/StoreLink.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "localisation/LocButton2.h"
#include "localisation/LocScr.h"
#include "localisation/TextData.h"

namespace {
constexpr float kFadeStep = 0.04f;  // per frame: a fade takes 25 frames
const kf::Color kBlack{0, 0, 0, 1};
const kf::Color kWhite{1, 1, 1, 1};

bool isActive(const kf::Object* o) { return kf::alive(o) && o->activeSelf(); }
bool storyFinished() { return readKey(Keys::story, 0) == 1; }
}  // namespace

// If the overlay is missing, blackImg stays null and a fade still counts alp up and loads its
// scene, merely undrawn.
void MenuScr::start() {
  instance = this;
  if (kf::alive(black)) blackImg = black->get<kf::UiImage>();
  if (MyConst::music == 0 && kf::alive(mmusic)) mmusic->stop();
}

void MenuScr::onEnable() {
  // Any nonzero value picks bg2, whereas storyFinished() wants exactly 1.
  const bool finished = readKey(Keys::story, 0) != 0;
  setActive(bg2, finished);
  setActive(bg1, !finished);
}

void MenuScr::onDestroy() {
  // Another menu may have taken the pointer by now, and it must not be cleared under that one.
  if (instance == this) instance = nullptr;
}

void MenuScr::update() {
  kf::Engine& e = kf::Engine::get();
  if (e.input.keyPressed("escape")) escape();

  if (awaitingLoad) {
    awaitingLoad = false;
    alp = 0;
    setActive(black, false);
  }
  if (stepFade(isBlack, kBlack)) {
    e.loadScene(1);
    awaitingLoad = true;
  }
  if (stepFade(isWhite, kWhite)) {
    const int level = MyConst::playingLevel == 1 ? readKey(Keys::level, 1) : MyConst::playingLevel;
    e.loadScene(level + 2);
    awaitingLoad = true;
  }
}

void MenuScr::escape() {
  kf::Engine& e = kf::Engine::get();
  // A phone's back key quits at once, even in the middle of a fade.
  if (!MyConst::desktop || !kf::alive(quit)) {
    e.device.quit();
    return;
  }
  if (isBlack || isWhite) return;  // the menu is going anyway: nothing to ask
  if (quit->activeSelf()) {
    clkNoQuit();  // Escape again: the question goes, the game stays
    return;
  }
  playSound(0);
  quit->setActive(true);
}

// Clears the caller's own flag through the reference when alp reaches 1, so the scene is requested
// once and not on every later frame.
bool MenuScr::stepFade(bool& running, kf::Color color) {
  if (!running) return false;
  alp += kFadeStep;
  if (alp >= 1) {
    alp = 1;
    running = false;
  }
  // Drawn after the clamp, so the completing frame already has full cover when the load is
  // requested.
  if (blackImg) blackImg->color = {color.r, color.g, color.b, alp};
  return !running;
}

void MenuScr::beginFade(kf::Color color) {
  setActive(black, true);
  alp = 0;
  // A refused load leaves the image at alpha 1, which would flash for a moment when the next fade
  // shows the overlay.
  if (blackImg) blackImg->color = {color.r, color.g, color.b, 0};
}

// The "closed" notice belongs to the main page: whatever opens another page or window takes it
// away, so it never lies over their labels (and is never left in the language of before).
void MenuScr::closeNotice() { setActive(dontAllow, false); }

void MenuScr::hideFigures() {
  // The boy stands for the pair: if he is hidden or gone, the girl is left as she is.
  if (!isActive(boy)) return;
  setActive(boy, false);
  setActive(girl, false);
}

void MenuScr::playSound(int idSound) {
  // Other ids are silent.
  if (idSound == 0) playIfSoundOn(UIclick);
}

void MenuScr::clkStart() {
  closeNotice();
  playSound(0);
  beginFade(kBlack);
  isBlack = true;
}

void MenuScr::clkStartLevels() {
  playSound(0);
  // Checked before any fade begins, so a refusal leaves only the notice on screen.
  if (!storyFinished()) {
    setActive(dontAllow, true);
    return;
  }
  isWhite = true;
  beginFade(kWhite);
}

void MenuScr::clkLevels() {
  hideFigures();
  playSound(0);
  if (!storyFinished()) {
    setActive(dontAllow, true);
    return;
  }
  setActive(menu, false);
  setActive(levels, true);
  state = 4;
}

void MenuScr::clkOptions() {
  closeNotice();
  hideFigures();
  playSound(0);
  state = 1;
  setActive(menu, false);
  setActive(options, true);
}

void MenuScr::clkShare() {
  closeNotice();
  setActive(bag, true);
  hideFigures();
  playSound(0);
  // Opening this page is the answer to a story puzzle (the key goes to the girl).
  if (MyConst::isKeyOn23 == 1) MyConst::isKeyOn23 = 2;
  state = 2;
  setActive(menu, false);
  setActive(share, true);
}

void MenuScr::clkBack() {
  // The figures return and the bag goes whichever page was open, as not every page touches all
  // three.
  setActive(boy, true);
  setActive(girl, true);
  setActive(bag, false);
  playSound(0);
  // With state 0 no page is closed and the main one is simply shown again.
  if (state == 1) setActive(options, false);
  if (state == 2) setActive(share, false);
  if (state == 4) setActive(levels, false);
  state = 0;
  setActive(menu, true);
}

void MenuScr::clkErase() {
  closeNotice();
  playSound(0);
  setActive(sure, true);
}

void MenuScr::clkYesSure() {
  playSound(0);
  // The settings ("lang", "sound", "music") and room 4's "isLight" are not progress. One write:
  // a kill in the middle must not leave the story erased and the levels still open.
  writeKeys(
      {{Keys::progress, 0}, {Keys::fire, 0}, {Keys::year, 0}, {Keys::story, 0}, {Keys::level, 1}});
  // These two live in memory, out of reach of writeKeys. A stale playingLevel of 7 would still
  // send the next white fade to scene 9.
  MyConst::playingLevel = 1;
  MyConst::isKeyOn23 = 0;
  setActive(sure, false);
  // onEnable does not run again here, so the backgrounds are swapped by hand.
  setActive(bg2, false);
  setActive(bg1, true);
}

void MenuScr::clkNoSure() {
  playSound(0);
  setActive(sure, false);
}

void MenuScr::clkYesQuit() {
  playSound(0);
  kf::Engine::get().device.quit();
}

void MenuScr::clkNoQuit() {
  playSound(0);
  setActive(quit, false);
}

void MenuScr::clkLang() {
  playSound(0);
  // Round every language the game has: English and Russian by turns, where those are all. A
  // language it does not have counts as English.
  const int count = kf::languageCount();
  const int now = MyConst::lang >= 0 && MyConst::lang < count ? MyConst::lang : 0;
  MyConst::lang = (now + 1) % count;
  writeKey(Keys::lang, MyConst::lang);
  kf::log::debug(std::string("language: ") + kf::languageCode(MyConst::lang));
  for (LocButton2* b : {b1, b2, b3})
    if (kf::alive(b)) b->refresh();
  LocScr::setLaguage(MyConst::lang);
}

void MenuScr::clkRate() {
  playSound(0);
  openStoreListing();
}

// Stores the value storyFinished() tests for; the background follows at the next onEnable.
void MenuScr::Unlock() { writeKey(Keys::story, 1); }

KF_REGISTER(MenuScr) {
  c.staticField("instance", &MenuScr::instance);
  c.field("menu", &MenuScr::menu);
  c.field("options", &MenuScr::options);
  c.field("share", &MenuScr::share);
  c.field("levels", &MenuScr::levels);
  c.field("black", &MenuScr::black);
  c.field("sure", &MenuScr::sure);
  c.field("dontAllow", &MenuScr::dontAllow);
  c.field("quit", &MenuScr::quit);
  c.field("bg1", &MenuScr::bg1);
  c.field("bg2", &MenuScr::bg2);
  c.field("boy", &MenuScr::boy);
  c.field("girl", &MenuScr::girl);
  c.field("bag", &MenuScr::bag);
  c.field("b1", &MenuScr::b1);
  c.field("b2", &MenuScr::b2);
  c.field("b3", &MenuScr::b3);
  c.field("UIclick", &MenuScr::UIclick);
  c.field("mmusic", &MenuScr::mmusic);
  c.field("isBlack", &MenuScr::isBlack);
  c.field("isWhite", &MenuScr::isWhite);
  c.field("state", &MenuScr::state);
  c.field("alp", &MenuScr::alp);
  c.op("clkStart", &MenuScr::clkStart);
  c.op("clkStartLevels", &MenuScr::clkStartLevels);
  c.op("clkLevels", &MenuScr::clkLevels);
  c.op("clkOptions", &MenuScr::clkOptions);
  c.op("clkShare", &MenuScr::clkShare);
  c.op("clkBack", &MenuScr::clkBack);
  c.op("clkErase", &MenuScr::clkErase);
  c.op("clkYesSure", &MenuScr::clkYesSure);
  c.op("clkNoSure", &MenuScr::clkNoSure);
  c.op("clkYesQuit", &MenuScr::clkYesQuit);
  c.op("clkNoQuit", &MenuScr::clkNoQuit);
  c.op("clkLang", &MenuScr::clkLang);
  c.op("clkRate", &MenuScr::clkRate);
  c.op("Unlock", &MenuScr::Unlock);
  c.op("playSound", &MenuScr::playSound);
}
