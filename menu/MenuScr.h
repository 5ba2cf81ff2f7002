// The main menu's controller: opens and closes the pages, fades into the story (black) or the
// level mode (white), switches the language, erases the progress, opens the store page and quits
// on Escape: at once on a phone (its back key), after a question on a desktop, where Escape is
// also how a player leaves every other scene and two presses must not close the game. It lives on
// the canvas root, not on a page, so it keeps running whichever page is up.
#pragma once

#include "engine/core/Object.h"

namespace kf {
class AudioSource;
class UiImage;
}  // namespace kf
class LocButton2;

class MenuScr : public kf::Behaviour {
 public:
  static inline MenuScr* instance = nullptr;  // read by the music toggle

  kf::Object* menu = nullptr;  // the pages
  kf::Object* options = nullptr;
  kf::Object* share = nullptr;
  kf::Object* levels = nullptr;
  kf::Object* black = nullptr;      // full-screen overlay of the fades
  kf::Object* sure = nullptr;       // erase confirmation (text 57)
  kf::Object* dontAllow = nullptr;  // "level mode still closed" notice (text 64)
  kf::Object* quit = nullptr;       // the desktop's "quit the game?" question
  kf::Object* bg1 = nullptr;        // background before the happy ending
  kf::Object* bg2 = nullptr;        // and after it
  kf::Object* boy = nullptr;
  kf::Object* girl = nullptr;
  kf::Object* bag = nullptr;  // shown only with the share page
  LocButton2* b1 = nullptr;
  LocButton2* b2 = nullptr;
  LocButton2* b3 = nullptr;
  kf::AudioSource* UIclick = nullptr;
  kf::AudioSource* mmusic = nullptr;

  bool isBlack = false;
  bool isWhite = false;
  kf::UiImage* blackImg = nullptr;
  int state = 0;  // open page: 0 main, 1 options, 2 share, 4 levels
  float alp = 0;
  // A fade has asked for a scene. If this menu still runs a frame later, the scene was refused
  // (not built yet, or broken), and the overlay must not be left covering the menu.
  bool awaitingLoad = false;

  void start() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

  void clkStart();
  void clkStartLevels();
  void clkLevels();
  void clkOptions();
  void clkShare();
  void clkBack();
  void clkErase();
  void clkYesSure();
  void clkNoSure();
  void clkYesQuit();
  void clkNoQuit();
  void clkLang();
  void clkRate();
  void Unlock();
  void playSound(int idSound);

 private:
  void closeNotice();
  void hideFigures();
  void escape();
  void beginFade(kf::Color color);
  // One step of a running fade; true on the frame it completes.
  bool stepFade(bool& running, kf::Color color);
};
