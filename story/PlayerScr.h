// The hero of the story scene. The pad sends it walk, stop and jump commands; the rooms place it,
// turn it for the gravity rooms (which wall is the floor) and kill it, which leaves the corpse
// behind as a physical prop.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

class PlayerScr : public kf::Behaviour {
 public:
  float speed = 5;
  float jumpPower = 400;
  kf::Object* corpse = nullptr;
  kf::Object* myKey = nullptr;  // the key in his hands, shown while `key`
  bool isDie = false;           // a death with respawn already happened this frame
  bool isJump = false;          // the jump lock runs
  int jc = 0;                   // physics steps since the jump
  kf::Object* tr = nullptr;
  kf::Rigidbody* rb = nullptr;
  bool isGrounded = false;
  kf::Object* m_GroundCheck = nullptr;
  static constexpr float k_GroundedRadius = 0.2f;
  bool m_FacingRight = true;
  float mySpeed = 0;
  int gameSide = 0;  // the floor: 0 bottom, 1 left wall, 2 right wall
  float maxSpeed = 9;
  bool key = false;
  kf::ConstantForce* cf = nullptr;
  kf::Animator* animator = nullptr;

  static inline PlayerScr* instance = nullptr;

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;

  void goLeft();
  void goRight();
  void goStop();
  void goJump() { jump(); }
  void jump();
  void Flip();
  void lookOnLeft();
  void turnTo(int side);
  void Set(float x, float y);
  void SetX(float x);
  void SetY(float y);
  void die();
  void die(kf::Vec2 resp);
  void getKey();
  void removeKey();
  bool isKey() const { return key; }

 private:
  void checkGround();
};
