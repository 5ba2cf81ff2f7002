// Chapter 1: the narrator wants a new background. Swiping the screen drags the chapter object
// (two pictures at ±16 beside the old one) sideways; released far enough, it slides the rest of
// the way. The first drag always pulls the picture with the spikes into view: only a drag that
// turns back past the middle brings the safe picture. Spikes kill the hero, and the pictures
// slide back for another try.
#pragma once

#include "engine/audio/Audio.h"
#include "story/room1/partCore.h"

class part2 : public partCore {
 public:
  kf::Object* img1 = nullptr;  // the picture with the spikes
  kf::Object* img2 = nullptr;  // the safe one
  float xx = 0;                // pointer x at the press, pixels
  float ssx = 0;               // pointer x when the drag started; 0 while no drag
  float dx = 0;                // drag offset, world units
  float scr_w = 0;             // screen width, pixels
  float speed = 25;            // slide speed, units per second
  int igo = 0;                 // 0 idle, 1 slide to -16, 2 slide to +16, 3 slide back to 0
  bool isStart = true;         // the next drag decides where the pictures go
  bool isRight = true;
  bool done = false;  // input is closed
  kf::AudioSource* ausCrack = nullptr;
  float spd = 0.25f;  // the crack fades by this much per second
  kf::Vec3 oldVec;
  bool isdead = false;  // the hero died on the spikes
  kf::Object* shadow = nullptr;

  static constexpr float kDragStart = 0.1f;  // of the screen width
  static constexpr float kReleaseFar = 7;    // released beyond this, the pictures slide on
  static constexpr float kSide = 16;
  static constexpr float kCrackMax = 0.1f;

  void onEnable() override;
  void start() override;
  void update() override;

  void finish(bool side);
  void cont();
  void fin();
  void fin2();
  void refresh() override;

 private:
  void input();
  void slide();
  void crack(float volume);
  void crackBy(float delta);
};
