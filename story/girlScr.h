// The girl who joins the hero in the house. She walks with the same body as the hero (charBody)
// under her own rules: no deaths, her jump lock runs in every chapter, the riding platform counts
// as ground for her while it is solid, and she can never be thrown upward faster than 6.089.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "story/charBody.h"

class girlScr : public kf::Behaviour {
 public:
  // Her floor: gameSide 0 the bottom; 1 the rotated room, where walking right climbs and the
  // jump pushes to the left.
  static constexpr Floor kSides[] = {Floor::Bottom, Floor::RightWall};

  charBody body{kSides};  // walking, jumping, the ground check (speed, jumpPower, gameSide ...)
  kf::Object* myKey = nullptr;
  bool key = false;

  static inline girlScr* instance = nullptr;
  static constexpr float kMaxRise = 6.089f;

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;

  void goLeft() { body.goLeft(); }
  void goRight() { body.goRight(); }
  void goStop() { body.goStop(); }
  void goJump() { jump(); }
  void jump() { body.jump(); }
  void Flip() { body.Flip(); }
  void lookOnLeft() { body.lookOnLeft(); }
  void Set(float x, float y) { body.Set(x, y); }
  void getKey();
  void removeKey();

 private:
  void capRise();
  bool hutIsSolid();
};
