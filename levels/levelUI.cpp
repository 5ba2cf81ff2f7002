/*
 * Turns interface presses into calls on the level director, windows shown or hidden, time stopped
 * or restored, and scene loads. The director is looked up once in start, and the pad handlers
 * check that it is alive before passing a press on. Pause and help set the time scale to 0; help
 * OK, skip, restart and destruction set it back to 1.
 */
#include "levels/levelUI.h"

#include "core/AwayPause.h"
#include "core/SceneOps.h"
#include "engine/runtime/Engine.h"
#include "levels/levelClick.h"
#include "levels/levelEndBg.h"
#include "levels/worldScr.h"
#include "localisation/LocScr.h"

namespace {
int scene() { return kf::Engine::get().sceneIndex(); }
}  // namespace

void levelUI::awake() {
  // The callback captures this object, so onDestroy takes it back; left registered, it could run
  // on a destroyed component.
  AwayPause::setPanel(this, [this] { awayPause(); });
}

void levelUI::start() { wrld = worldScr::find(); }

void levelUI::onDestroy() {
  AwayPause::clearPanel(this);
  setTimeScale(1);
}

void levelUI::dLeft() {
  if (kf::alive(wrld)) wrld->clkLeft();
}
void levelUI::uLeft() {
  if (kf::alive(wrld)) wrld->upLeft();
}
void levelUI::dRight() {
  if (kf::alive(wrld)) wrld->clkRight();
}
void levelUI::uRight() {
  if (kf::alive(wrld)) wrld->upRight();
}
void levelUI::dUp() {
  if (kf::alive(wrld)) wrld->clkJump();
}

void levelUI::clkPause() {
  uiClick();
  setActive(pause, true);
  setTimeScale(0);
}

void levelUI::awayPause() {
  const bool windowOpen = (kf::alive(pause) && pause->activeSelf()) ||
                          (kf::alive(helpWindow) && helpWindow->activeSelf());
  if (windowOpen) return;  // time stands still already, under a window
  setActive(pause, true);
  setTimeScale(0);
}

void levelUI::clkHelp() {
  // finishFadeOut paints the cover directly instead of waiting for a physics step, so it still
  // works with time already stopped.
  setTimeScale(0);
  // As under the pause panel: a cover still fading out would stay washed out behind the window.
  if (auto* cover = kf::Engine::get().findComponent<levelEndBg>(); kf::alive(cover))
    cover->finishFadeOut();
  setActive(b_skip, false);
  setActive(helpWindow, true);
  showHelp();
  uiClick();
}

void levelUI::showHelp() {
  if (kf::alive(helpText)) helpText->text = LocScr::getHelpRoom(scene() + kHelpOffset);
  if (kf::alive(desktopText)) {
    desktopText->text = LocScr::desktopLines(scene() + kHelpOffset);
    // Set both ways, since the same window can be opened again with or without lines to show.
    setActive(desktopText->object, !desktopText->text.empty());
  }
  setActive(b_skip, true);
}

void levelUI::clkHelpOk() {
  setTimeScale(1);
  setActive(helpWindow, false);
  uiClick();
}

void levelUI::clkHelpSkip() {
  setActive(helpWindow, false);
  // Goes straight to the director's sound, bypassing a click registered for the scene.
  levelClick();
  // Level n runs in scene n + 2, so scene() - 1 is the level after this one: from scene 5 (level
  // 3) it opens level 4 and then loads scene 6.
  worldScr::openLevel(scene() - 1);
  setTimeScale(1);
  kf::Engine::get().loadScene(scene() + 1);
}

// Time is given back: a restart pressed while help or pause had stopped it would otherwise start
// the level frozen.
void levelUI::clkRestart() {
  setTimeScale(1);
  kf::Engine::get().loadScene(scene());
  levelClick();
}

void levelUI::clkKeyboard() { levelClick(); }

KF_REGISTER(levelUI) {
  c.field("wrld", &levelUI::wrld);
  c.field("pause", &levelUI::pause);
  c.field("helpWindow", &levelUI::helpWindow);
  c.field("b_skip", &levelUI::b_skip);
  c.field("helpText", &levelUI::helpText);
  c.field("desktopText", &levelUI::desktopText);
  c.op("dLeft", &levelUI::dLeft);
  c.op("uLeft", &levelUI::uLeft);
  c.op("dRight", &levelUI::dRight);
  c.op("uRight", &levelUI::uRight);
  c.op("dUp", &levelUI::dUp);
  c.op("clkPause", &levelUI::clkPause);
  c.op("awayPause", &levelUI::awayPause);
  c.op("clkHelp", &levelUI::clkHelp);
  c.op("showHelp", &levelUI::showHelp);
  c.op("clkHelpOk", &levelUI::clkHelpOk);
  c.op("clkHelpSkip", &levelUI::clkHelpSkip);
  c.op("clkRestart", &levelUI::clkRestart);
  c.op("clkKeyboard", &levelUI::clkKeyboard);
}
