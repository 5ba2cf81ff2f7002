// The body that the hero and the girl walk with: the pad's walk, stop and jump commands, the
// ground check at the feet, the facing and the jump lock. Each character holds one by value and
// keeps its own rules around it: which of its sides can be the floor, whether the jump lock runs
// in chapter 14, whether the riding platform is ground, how fast it may rise.
//
// The state is public and each owner registers it under its own field names, so scenes, scripts
// and rooms see one flat character.
#pragma once

#include <functional>
#include <span>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

// The surface a character walks on. A character's `gameSide` picks one from its own list.
enum class Floor { Bottom, LeftWall, RightWall, None };

struct charBody {
  explicit charBody(std::span<const Floor> sides) : sides(sides) {}

  kf::Object* tr = nullptr;
  kf::Rigidbody* rb = nullptr;
  kf::Animator* animator = nullptr;
  kf::Object* m_GroundCheck = nullptr;  // a point at the feet
  float speed = 5;
  float jumpPower = 400;
  float maxSpeed = 9;  // rightward only
  int gameSide = 0;    // index into `sides`
  bool isGrounded = false;
  bool m_FacingRight = true;
  float mySpeed = 0;    // commanded: -speed, 0 or +speed
  bool isJump = false;  // the jump lock runs
  int jc = 0;           // physics steps since the jump

  static constexpr float k_GroundedRadius = 0.2f;
  static constexpr int kJumpLock = 11;  // physics steps

  std::span<const Floor> sides;  // what each gameSide means for this character
  Floor floor() const;

  void goLeft();
  void goRight();
  // Stops the walking part of the velocity at once; the rest is left to physics.
  void goStop();
  // Pushes off the floor when grounded. The lock keeps one press on a frame where the feet still
  // touch the floor from adding two impulses; chapter 14's double jump needs it off. What is
  // left of a fall onto the floor is cancelled first, so a press on the frame of landing jumps
  // as high as any other.
  void jump();
  void Flip();
  void lookOnLeft();
  void Set(float x, float y);

  // One physics step: the jump lock (when it runs), the ground check, walking, the rightward cap
  // and the animator's "ground". `hutIsGround`, asked at most once a step, says whether the
  // riding platform counts as ground; without it, it never does.
  void physicsStep(bool lockRuns, const std::function<bool()>& hutIsGround = {});
  void showSpeed(float v);

 private:
  void checkGround(const std::function<bool()>& hutIsGround);
};
