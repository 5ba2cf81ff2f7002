// The pause-like sprite of the last level. Nothing about it works before the light is found. Then
// a finger drags it; dropped on the object named "iresume" it docks there (no more dragging),
// blinks white and black with `go` three times in 3 seconds, and `go` fades away and goes; the
// director then sets the two falling objects going. From then on the sprite is their brake:
// holding it stops them, letting go lets them fall on.
//
// The meeting with "iresume" is a trigger contact, and contacts need a dynamic body on one side:
// the sprite carries one that gravity leaves alone (the content check asks for it).
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/render/Render.h"

class someStuffmove;
class lastLevelScr;

class bagPauseScr : public kf::Behaviour {
 public:
  kf::Object* go = nullptr;  // blinks with it, then fades and goes
  someStuffmove* ss1 = nullptr;
  someStuffmove* ss2 = nullptr;
  lastLevelScr* lls = nullptr;
  bool flag = false;   // docked
  bool flag2 = false;  // `go` is fading
  kf::SpriteRenderer* sr1 = nullptr;
  kf::SpriteRenderer* sr2 = nullptr;
  kf::SpriteRenderer* sr = nullptr;
  kf::AudioSource* s1 = nullptr;  // let go
  kf::AudioSource* s2 = nullptr;  // pressed
  kf::Vec3 vec;
  int t = 0;  // blinks so far
  kf::Color clr{1, 1, 1, 1};

  static constexpr int kBlinks = 6;          // white and black, three times
  static constexpr float kBeat = 0.5f;       // seconds
  static constexpr float kFadeStep = 0.01f;  // alpha of `go` per frame
  static constexpr const char* kDock = "iresume";

  void start() override;
  void update() override;
  void onPointerDown(const kf::PointerHit& hit) override;
  void onPointerDrag(const kf::PointerHit& hit) override;
  void onPointerUp(const kf::PointerHit& hit) override;
  void onTriggerEnter(kf::Collider* other) override;

  void wht();
  void blc();

 private:
  bool lit() const;
  void paint(kf::Color c);
};
