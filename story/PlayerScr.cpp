#include "story/PlayerScr.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "story/roomScr.h"

namespace {

bool neverGround(const std::string& tag) {
  return tag == "Player" || tag == "noJump" || tag == "hut";
}

void sound(int id) {
  if (roomScr::instance) roomScr::instance->playSound(id);
}

}  // namespace

void PlayerScr::awake() {
  if (!instance) instance = this;
  if (!tr) tr = object;
  if (!rb) rb = object->get<kf::Rigidbody>();
  if (!cf) cf = object->get<kf::ConstantForce>();
  isGrounded = false;
  animator = object->get<kf::Animator>();
}

void PlayerScr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void PlayerScr::goLeft() {
  mySpeed = -speed;
  if (m_FacingRight) Flip();
}

void PlayerScr::goRight() {
  mySpeed = speed;
  if (!m_FacingRight) Flip();
}

void PlayerScr::goStop() {
  mySpeed = 0;
  if (!rb) return;
  kf::Vec2 v = rb->velocity();
  if (gameSide == 1 || gameSide == 2)
    rb->setVelocity({v.x, 0});
  else if (gameSide == 0)
    rb->setVelocity({0, v.y});
}

// Outside chapter 14 a jump locks further jumps for 11 physics steps, so one press on a frame
// where the feet still touch the floor never adds two impulses. Chapter 14's double jump relies
// on the lock being off there.
void PlayerScr::jump() {
  if ((isJump && roomScr::progress != 14) || !isGrounded) return;
  if (rb) {
    if (gameSide == 0)
      rb->addForce({0, jumpPower});
    else if (gameSide == 1)
      rb->addForce({jumpPower, 0});
    else if (gameSide == 2)
      rb->addForce({-jumpPower, 0});
  }
  isJump = true;
}

void PlayerScr::Flip() {
  m_FacingRight = !m_FacingRight;
  kf::Vec3 s = tr->localScale();
  s.x = -s.x;
  tr->setLocalScale(s);
}

void PlayerScr::lookOnLeft() {
  if (m_FacingRight) Flip();
}

void PlayerScr::turnTo(int side) {
  gameSide = side;
  if (side == 0) tr->setRotation(0);
  if (side == 1) tr->setRotation(-90);
  if (side == 2) tr->setRotation(90);
}

void PlayerScr::Set(float x, float y) { tr->setPosition(kf::Vec3(x, y, 0)); }
void PlayerScr::SetX(float x) { tr->setPosition(kf::Vec3(x, tr->position().y, 0)); }
void PlayerScr::SetY(float y) { tr->setPosition(kf::Vec3(tr->position().x, y, 0)); }

void PlayerScr::checkGround() {
  isGrounded = false;
  if (!m_GroundCheck) return;
  kf::Vec3 p = m_GroundCheck->position();
  for (kf::Collider* c : kf::Engine::get().physics().overlapCircle(p.xy(), k_GroundedRadius)) {
    // Trigger zones are not floors: standing inside one must not allow a jump in mid-air.
    if (c->isTrigger || c->object == tr || neverGround(c->object->tag)) continue;
    isGrounded = true;
  }
}

void PlayerScr::fixedUpdate() {
  if (isJump && roomScr::progress != 14 && ++jc >= 11) {
    jc = 0;
    isJump = false;
  }
  checkGround();
  if (rb) {
    kf::Vec2 v = rb->velocity();
    if (mySpeed != 0) {
      if (gameSide == 0) rb->setVelocity({mySpeed, v.y});
      if (gameSide == 1) rb->setVelocity({v.x, -mySpeed});
      if (gameSide == 2) rb->setVelocity({v.x, mySpeed});
    }
    v = rb->velocity();
    if (v.x > maxSpeed) rb->setVelocity({maxSpeed, v.y});  // rightward only
  }
  if (animator)
    animator->setBool("ground",
                      roomScr::progress < 2 || roomScr::progress > 32 ? true : isGrounded);
}

void PlayerScr::update() {
  isDie = false;
  if (animator) animator->setFloat("speed", std::fabs(mySpeed));
}

void PlayerScr::die() {
  if (corpse) {
    corpse->setActive(true);
    corpse->setPosition(tr->position());
  }
  sound(8);
}

// Two deadly triggers in one frame make one corpse and one sound.
void PlayerScr::die(kf::Vec2 resp) {
  if (isDie) return;
  isDie = true;
  if (corpse) {
    corpse->setActive(true);
    corpse->setPosition(tr->position());
  }
  Set(resp.x, resp.y);
  sound(8);
}

void PlayerScr::getKey() {
  sound(6);
  key = true;
  if (myKey) myKey->setActive(true);
}

void PlayerScr::removeKey() {
  key = false;
  if (myKey) myKey->setActive(false);
}

KF_REGISTER(PlayerScr) {
  c.field("speed", &PlayerScr::speed);
  c.field("jumpPower", &PlayerScr::jumpPower);
  c.field("corpse", &PlayerScr::corpse);
  c.field("myKey", &PlayerScr::myKey);
  c.field("isDie", &PlayerScr::isDie);
  c.field("isJump", &PlayerScr::isJump);
  c.field("jc", &PlayerScr::jc);
  c.field("tr", &PlayerScr::tr);
  c.field("rb", &PlayerScr::rb);
  c.field("isGrounded", &PlayerScr::isGrounded);
  c.field("m_GroundCheck", &PlayerScr::m_GroundCheck);
  c.field("m_FacingRight", &PlayerScr::m_FacingRight);
  c.field("mySpeed", &PlayerScr::mySpeed);
  c.field("gameSide", &PlayerScr::gameSide);
  c.field("maxSpeed", &PlayerScr::maxSpeed);
  c.field("key", &PlayerScr::key);
  c.field("cf", &PlayerScr::cf);
  c.staticField("instance", &PlayerScr::instance);
  c.op("goLeft", &PlayerScr::goLeft);
  c.op("goRight", &PlayerScr::goRight);
  c.op("goStop", &PlayerScr::goStop);
  c.op("goJump", &PlayerScr::goJump);
  c.op("jump", &PlayerScr::jump);
  c.op("Flip", &PlayerScr::Flip);
  c.op("lookOnLeft", &PlayerScr::lookOnLeft);
  c.op("turnTo", &PlayerScr::turnTo);
  c.op("SetX", &PlayerScr::SetX);
  c.op("SetY", &PlayerScr::SetY);
  c.op("die", static_cast<void (PlayerScr::*)()>(&PlayerScr::die));
  c.op("getKey", &PlayerScr::getKey);
  c.op("removeKey", &PlayerScr::removeKey);
}
