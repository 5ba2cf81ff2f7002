// The hero of the level scenes: runs at a set speed, jumps off the ground, and can be frozen by
// the level scripts. Simpler than the story's hero: one gravity, no floor sides, no jump lock, no
// key and no death. He is driven by the level pad through the director (worldScr) or by his own
// go... operations where a scene binds its buttons to him.
//
// He works every frame, not every physics step: the ground probe and the velocity. The horizontal
// velocity is written every frame, so he stops the moment he is asked to and physics never speeds
// him up or slows him down sideways.
//
// isBlock: he stands still and takes no move or jump (the goal girl, the last level). myBlock: he
// does nothing of his own and physics alone moves him (the bonus world's carrier).
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

class lvlPlayerScr : public kf::Behaviour {
 public:
  kf::Object* tr = nullptr;
  kf::Rigidbody* rb = nullptr;
  kf::ConstantForce* cf = nullptr;  // kept for the scripts that push him; level mode does not
  kf::Animator* animator = nullptr;
  bool myBlock = false;
  bool isDie = false;
  bool isJump = false;  // set by every jump; read by nothing here
  float speed = 5;
  float jumpPower = 400;
  bool isGrounded = false;
  kf::Object* m_GroundCheck = nullptr;  // a point at his feet
  static constexpr float k_GroundedRadius = 0.2f;
  bool m_FacingRight = true;
  float mySpeed = 0;
  float maxSpeed = 9;  // not applied in level mode
  kf::Vec2 vec;        // the velocity last written
  bool isBlock = false;

  void awake() override;
  void update() override;

  void goLeft();
  void goRight();
  void goStop() { mySpeed = 0; }
  void goJump();
  // A push up when he stands on something; nothing in the air.
  void jump();
  void Flip();
  void Set(float x, float y);
  void SetX(float x);
  void SetY(float y);

 private:
  bool probeGround() const;
};
