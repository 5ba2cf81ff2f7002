// The girl who joins the hero in the house. A twin of the hero's controller with her own rules:
// no deaths, her jump lock runs in every chapter, the riding platform counts as ground for her
// while it is solid, and she can never be thrown upward faster than 6.089.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "story/Links.h"

class girlScr : public kf::Behaviour {
 public:
  kf::Object* tr = nullptr;
  kf::Rigidbody* rb = nullptr;
  kf::Object* myKey = nullptr;
  float speed = 5;
  float jumpPower = 400;
  int gameSide = 0;  // 0 bottom floor, 1 rotated floor
  bool isGrounded = false;
  kf::Object* m_GroundCheck = nullptr;
  static constexpr float k_GroundedRadius = 0.2f;
  bool m_FacingRight = true;
  float maxSpeed = 9;
  bool key = false;
  float mySpeed = 0;
  bool isJump = false;
  int jc = 0;
  kf::Animator* animator = nullptr;

  static inline girlScr* instance = nullptr;
  static constexpr float kMaxRise = 6.089f;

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
  void Set(float x, float y);
  void getKey();
  void removeKey();

 private:
  void checkGround();
  void capRise();
  bool hutIsSolid();
  links::Cached hut_{"hutScr"};
};
