// The story's happy ending (scene 2): the hero and the girl walk off to the right while a picture
// fades in behind them. Entering it finishes the story ("story" = 1 opens the level mode), at
// once, so a player who leaves straight away keeps it. The picture follows the girl: clear while
// she is at x -2 or left of it, full from x 20, and once full it stays. Once she passes x 10 the
// walk starts by itself; a tap on either character starts it, or gives it its speed again.
// The camera shows 20 units across on any screen. The music fades in from the volume the scene
// gives it, unless music is off: then it is stopped at once and stays stopped.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

class EndScr : public kf::Behaviour {
 public:
  kf::Object* grl = nullptr;         // the girl's object
  kf::Rigidbody* girl = nullptr;     // her body
  kf::Rigidbody* boy = nullptr;      // the hero's body
  kf::SpriteRenderer* he = nullptr;  // the picture that fades in
  bool flag = false;                 // the walk has started by itself
  float pp = 0;                      // the girl's x this frame
  kf::Color clr{1, 1, 1, 0};
  kf::AudioSource* music = nullptr;

  static constexpr float kWalkSpeed = 3.4f;
  static constexpr float kAutoWalkX = 10;      // past this the girl takes the hero along
  static constexpr float kClearUpTo = -2;      // the picture's alpha runs from here ...
  static constexpr float kFullFrom = 20;       // ... to here
  static constexpr float kViewWidth = 20;      // world units across the screen
  static constexpr float kMusicStep = 0.002f;  // volume per physics step

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;

  void goHeros();
  void clickEnd();
  void clickRate();

 private:
  void fitCamera();
};

// On the hero and on the girl: a finger put down on either sets both walking.
class endTouchHeroScr : public kf::Behaviour {
 public:
  EndScr* es = nullptr;

  void onPointerDown(const kf::PointerHit&) override;
};
