// The director of the last level (scene 11), on "_Scriptor" beside the level director worldScr,
// which keeps the click, the music and Escape. Here the girl is no goal: the hero's touch makes
// her fade, and only the Pause button pressed during the fade (clkPause with `flag` up) saves her.
// Then come the darkness (onBlack calls endAnim for its caption), the light button (clkLight
// frees the hero and lets the girl follow him), the pause-like sprite docked on "iresume"
// (startMove sets the falling objects going), the pulsing marker (goToMenu switches the scene's
// parts) and the door (goend freezes the two for the closing steps, which load scene 12).
//
// The level's props find this director on "_Scriptor" (find). Nothing here is stored: finishing
// the last level writes no "level"; skipping it from the help window does (levelUI).
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/render/Render.h"

class levelUI;
class LevelEndBg2;

class lastLevelScr : public kf::Behaviour {
 public:
  levelUI* lui = nullptr;
  LevelEndBg2* leb2 = nullptr;
  bool flag = false;  // the girl is fading: Pause now saves her
  kf::Object* bg2 = nullptr;
  kf::Object* anim = nullptr;  // the rescue animation
  kf::Object* pauseB = nullptr;
  kf::Object* hintB = nullptr;
  kf::Object* bLight = nullptr;  // the light button, an interface image
  kf::Object* black = nullptr;   // the darkness
  kf::Object* light = nullptr;
  kf::Object* mus = nullptr;  // the two falling objects, each with a someStuffmove
  kf::Object* sou = nullptr;
  kf::Object *w1 = nullptr, *w2 = nullptr, *w3 = nullptr, *w4 = nullptr, *w5 = nullptr,
             *w6 = nullptr;
  kf::Object* boy = nullptr;      // the hero, with lvlPlayerScr
  kf::Object* girl = nullptr;     // the girl, with fakeGirl
  kf::TextMesh* tm = nullptr;     // the caption in the darkness
  kf::AudioSource* s1 = nullptr;  // the music before the rescue
  kf::AudioSource* s2 = nullptr;  // and after it
  bool isLight = false;
  bool isMove = false;  // the door ended the level

  static constexpr int kScene = 11;
  static constexpr int kDarkCaption = 79;  // "You need to find the light"
  static constexpr int kCaptionOrder = 40;
  static constexpr int kRescuedOrder = 25;  // hero and girl drawn over the darkness

  // The director on "_Scriptor"; null when there is none.
  static lastLevelScr* find();

  void clkPause();
  void clkLight();
  void restart();
  void disaper();
  void endAnim();
  void startMove();
  void goToMenu();
  void goend();
};
