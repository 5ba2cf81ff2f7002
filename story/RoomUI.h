// The story's screen controls: the pad (left, right, jump), the help window, the character switch,
// the chapter restart and the full-screen fade image. The pad is more than a remote for the
// controlled character: some chapters drive both characters with it, give each one a button,
// delay the jump for a double jump, let the buttons be broken, or listen for a secret sequence.
//
// The help window and the pause panel are never open together; each stops time and gives it
// back on closing unless the other one is open.
//
// block and block_r are statics because room 4 locks the pad across a scene reload; only the
// chapter table, clear() and the pause panel's menu button lift them.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

class RoomUI : public kf::Behaviour {
 public:
  kf::Object* b_left = nullptr;
  kf::Object* b_right = nullptr;
  kf::Object* b_up = nullptr;
  kf::Object* b_help = nullptr;
  kf::Object* b_pause = nullptr;
  kf::Object* b_change = nullptr;  // its picture tells which character the pad drives
  kf::Object* b_restart = nullptr;
  kf::Object* black = nullptr;  // full-screen fade
  kf::Object* helpWindow = nullptr;
  kf::Object* b_skip = nullptr;
  kf::Object* b_ok = nullptr;
  kf::Sprite imgBoy, imgGirl;
  kf::Object* pause = nullptr;  // the pause panel (PauseSceneScr)
  kf::UiText* helpText = nullptr;
  // Below the help text, on a desktop only: how to do the chapter's phone gesture here, and that
  // F1 lists them all (LocScr::desktopLines). Optional.
  kf::UiText* desktopText = nullptr;
  std::vector<kf::Object*> cracks;             // 0-2 on left, 3-5 on right, 6-8 on jump
  bool isL = false, isR = false, isU = false;  // held now
  bool lastestLevel = false;                   // the secret sequence listens
  int ir = 0, il = 0, iu = 0;                  // chapter 32: presses towards breaking
  int lint = 0;                                // steps of the secret sequence done, 0-5
  kf::Color clr{0, 0, 0, 0};                   // the fade's colour; alpha replaced on use
  kf::UiImage* blkImage = nullptr;
  kf::UiImage* chImage = nullptr;
  bool jumpFlag = false, jumpFlag2 = false;  // chapter 14: a jump waits / a second one came
  int jumpI = 0;                             // frames the first jump has waited
  int helpFor = -1;                          // the help text shown: chapter, or 36 the hidden spot

  static inline RoomUI* instance = nullptr;
  static inline bool block = false;    // the whole pad is ignored
  static inline bool block_r = false;  // the right arrow is ignored

  // A jump in chapter 14 waits this many frames for a second press.
  static constexpr int kDoubleJumpFrames = 7;
  // Chapter 32: every third press cracks a button, the twelfth breaks it.
  static constexpr int kPressesToBreak = 12;

  void awake() override;
  void update() override;
  void onDestroy() override;

  // Pad.
  void clkLeft();
  void clkRight();
  void clkUp();
  void clkStop();
  void noLeft();
  void noRight();
  void noUp();

  void clkHelp();
  void showHelp();
  bool helpOpen() const;
  bool pauseOpen() const;
  void clkHelpOk();
  void clkHelpSkip();
  void clkPause();
  // The player left the game (the focus went, and no puzzle reads it): the pause panel opens,
  // without a click, unless a window is open already.
  void awayPause();
  void clkChange();
  void clkRestart();

  // 0 no pad, 1 jump only, 2 no right, 3 full pad without switch and restart, 4 full pad and
  // switch; other values change nothing.
  void setMode(int mode);
  void setMode1() { setMode(1); }
  void giveUp();  // shows the jump button
  void setBlackAlp(float alp);
  void clear();

  // The hidden spot below the first floor's far end, where help and skip lead elsewhere.
  static bool atHiddenSpot();

 private:
  // Chapter 32: counts a press of one button; true when this press broke it.
  bool breakStep(int& count, int firstCrack, kf::Object* button, kf::Object* other1,
                 kf::Object* other2);
};

// The empty socket where a pad arrow is missing: shown while its button is gone and the rest of
// the pad is on screen, so the player sees where a found arrow belongs.
class padSocket : public kf::Behaviour {
 public:
  kf::Object* button = nullptr;
  kf::UiImage* image = nullptr;

  void awake() override;
  void lateUpdate() override;
};
