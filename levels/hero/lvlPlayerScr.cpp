/*
 * Turns move commands into velocity. goLeft(), goRight() and goStop() only store a signed speed in
 * mySpeed; on a frame with no block, update() probes the ground and writes that speed to the body,
 * keeping the vertical velocity so that falls and jumps stay with physics. A jump relies on the
 * isGrounded found by the latest probe. The two block flags cut update() short at different
 * points.
 */
#include "levels/hero/lvlPlayerScr.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "story/roomScr.h"

void lvlPlayerScr::awake() {
  tr = object;
  cf = object->get<kf::ConstantForce>();
  rb = object->get<kf::Rigidbody>();
  animator = object->get<kf::Animator>();
  isBlock = false;
}

// Standing on something that is not a character: what he stands on must be solid, since a trigger
// zone (a reset zone, the girl herself) is not a floor and must not let him jump in mid-air.
bool lvlPlayerScr::probeGround() const {
  if (!kf::alive(m_GroundCheck)) return false;
  const kf::Vec2 p = m_GroundCheck->position().xy();
  for (kf::Collider* c : kf::Engine::get().physics().overlapCircle(p, k_GroundedRadius)) {
    const std::string& tag = c->object->tag;
    if (c->isTrigger || c->object == object || tag == "Player" || tag == "noJump" || tag == "hut")
      continue;
    return true;
  }
  return false;
}

void lvlPlayerScr::update() {
  // Only the sideways speed is zeroed, so a hero blocked in mid-air still falls. mySpeed is kept:
  // unless goStop() clears it, he moves on at the old speed once the block is lifted.
  if (isBlock) {
    if (kf::alive(rb)) {
      vec = {0, rb->velocity().y};
      rb->setVelocity(vec);
    }
    if (animator) animator->setFloat("speed", 0);
    return;
  }
  // Leaves before the probe, so isGrounded and the animator's values stay as they were.
  if (myBlock) return;
  isGrounded = probeGround();
  if (kf::alive(rb)) {
    vec = {mySpeed, rb->velocity().y};
    rb->setVelocity(vec);
  }
  if (animator) {
    animator->setFloat("speed", std::fabs(mySpeed));
    // The story hero's rule: the opening chapters and the story's end always look grounded.
    const int p = roomScr::progress;
    // At progress 1 or 33 the animator gets true even in mid-air; jump() still goes by the real
    // isGrounded.
    animator->setBool("ground", p >= 2 && p <= 32 ? isGrounded : true);
  }
}

void lvlPlayerScr::goLeft() {
  if (isBlock) return;
  mySpeed = -speed;
  // Turned only when he faces the other way, so a repeated command does not flip him back.
  if (m_FacingRight) Flip();
}

void lvlPlayerScr::goRight() {
  if (isBlock) return;
  mySpeed = speed;
  if (!m_FacingRight) Flip();
}

void lvlPlayerScr::goJump() {
  if (!isBlock) jump();
}

// Has no isBlock test of its own; goJump() adds it.
void lvlPlayerScr::jump() {
  if (!isGrounded) return;
  if (kf::alive(rb)) rb->addForce({0, jumpPower});
  isJump = true;
}

void lvlPlayerScr::Flip() {
  m_FacingRight = !m_FacingRight;
  kf::Vec3 s = object->localScale();
  s.x = -s.x;
  object->setLocalScale(s);
}

void lvlPlayerScr::Set(float x, float y) { object->setPosition({x, y, 0}); }
void lvlPlayerScr::SetX(float x) { object->setPosition({x, object->position().y, 0}); }
void lvlPlayerScr::SetY(float y) { object->setPosition({object->position().x, y, 0}); }

KF_REGISTER(lvlPlayerScr) {
  c.field("tr", &lvlPlayerScr::tr);
  c.field("rb", &lvlPlayerScr::rb);
  c.field("cf", &lvlPlayerScr::cf);
  c.field("animator", &lvlPlayerScr::animator);
  c.field("myBlock", &lvlPlayerScr::myBlock);
  c.field("isDie", &lvlPlayerScr::isDie);
  c.field("isJump", &lvlPlayerScr::isJump);
  c.field("speed", &lvlPlayerScr::speed).within(0, 100);
  c.field("jumpPower", &lvlPlayerScr::jumpPower).within(0, 100000);
  c.field("isGrounded", &lvlPlayerScr::isGrounded);
  c.field("m_GroundCheck", &lvlPlayerScr::m_GroundCheck);
  c.field("m_FacingRight", &lvlPlayerScr::m_FacingRight);
  c.field("mySpeed", &lvlPlayerScr::mySpeed);
  c.field("maxSpeed", &lvlPlayerScr::maxSpeed);
  c.field("vec", &lvlPlayerScr::vec);
  c.field("isBlock", &lvlPlayerScr::isBlock);
  c.op("goLeft", &lvlPlayerScr::goLeft);
  c.op("goRight", &lvlPlayerScr::goRight);
  c.op("goStop", &lvlPlayerScr::goStop);
  c.op("goJump", &lvlPlayerScr::goJump);
  c.op("jump", &lvlPlayerScr::jump);
  c.op("Flip", &lvlPlayerScr::Flip);
  c.op("SetX", &lvlPlayerScr::SetX);
  c.op("SetY", &lvlPlayerScr::SetY);
}
