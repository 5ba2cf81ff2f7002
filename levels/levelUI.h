// The screen controls of a level (and of the bonus world): the direction pad, pause, help with
// its skip, restart and the keyboard button. The pad goes to the level director on "_Scriptor",
// which is looked up before the first frame; without one the pad does nothing.
//
// Help and pause stop time. Whatever way leaves a stopped game (help OK, skip, restart, the pause
// panel's menu button, Escape, or the scene going away) gives time back first, so no scene ever
// starts frozen. Leaving the game (the focus lost) opens the pause panel too (core/AwayPause.h).
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class worldScr;

class levelUI : public kf::Behaviour {
 public:
  worldScr* wrld = nullptr;
  kf::Object* pause = nullptr;  // the pause panel, carrying levelPause
  kf::Object* helpWindow = nullptr;
  kf::Object* b_skip = nullptr;
  kf::UiText* helpText = nullptr;
  // Below the help text, on a desktop only: the level's gesture done here and the F1 line
  // (LocScr::desktopLines). Optional.
  kf::UiText* desktopText = nullptr;

  // Help text N belongs to scene N - 38: levels 1 to 9 (scenes 3 to 11) show 41 to 49.
  static constexpr int kHelpOffset = 38;

  void awake() override;
  void start() override;
  void onDestroy() override;

  void dLeft();
  void uLeft();
  void dRight();
  void uRight();
  void dUp();

  void clkPause();
  // The player left the game: the pause panel opens, without a click, unless a window is open.
  void awayPause();
  void clkHelp();
  void showHelp();
  void clkHelpOk();
  void clkHelpSkip();
  void clkRestart();
  void clkKeyboard();
};
