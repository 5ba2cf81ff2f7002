// The hero of the story scene. The pad sends it walk, stop and jump commands; the rooms place it,
// turn it for the gravity rooms (which wall is the floor) and kill it, which leaves the corpse
// behind as a physical prop.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "story/charBody.h"

class PlayerScr : public kf::Behaviour {
 public:
  // Which wall is the floor: gameSide 0 the bottom, 1 the left wall, 2 the right wall.
  static constexpr Floor kSides[] = {Floor::Bottom, Floor::LeftWall, Floor::RightWall};

  charBody body{kSides};  // walking, jumping, the ground check (speed, jumpPower, gameSide ...)
  kf::Object* corpse = nullptr;
  kf::Object* myKey = nullptr;  // the key in his hands, shown while `key`
  bool isDie = false;           // a death with respawn already happened this frame
  bool diedNow = false;         // a death of either kind already left the corpse this frame
  bool key = false;
  kf::ConstantForce* cf = nullptr;

  static inline PlayerScr* instance = nullptr;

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
  void turnTo(int side);
  void Set(float x, float y) { body.Set(x, y); }
  void SetX(float x);
  void SetY(float y);
  void die();
  void die(kf::Vec2 resp);
  void getKey();
  void removeKey();
  bool isKey() const { return key; }

 private:
  void leaveCorpse();
};
