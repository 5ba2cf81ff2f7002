#include "story/PlayerScr.h"

#include <cmath>

#include "story/roomScr.h"

void PlayerScr::awake() {
  if (!instance) instance = this;
  if (!body.tr) body.tr = object;
  if (!body.rb) body.rb = object->get<kf::Rigidbody>();
  if (!cf) cf = object->get<kf::ConstantForce>();
  body.isGrounded = false;
  body.animator = object->get<kf::Animator>();
}

void PlayerScr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void PlayerScr::turnTo(int side) {
  body.gameSide = side;
  if (side == 0) body.tr->setRotation(0);
  if (side == 1) body.tr->setRotation(-90);
  if (side == 2) body.tr->setRotation(90);
}

void PlayerScr::SetX(float x) { body.tr->setPosition(kf::Vec3(x, body.tr->position().y, 0)); }
void PlayerScr::SetY(float y) { body.tr->setPosition(kf::Vec3(body.tr->position().x, y, 0)); }

// His jump lock stands still in chapter 14, so once he has jumped there it never locks him.
void PlayerScr::fixedUpdate() { body.physicsStep(roomScr::progress != 14); }

void PlayerScr::update() {
  isDie = false;
  diedNow = false;
  body.showSpeed(std::fabs(body.mySpeed));
}

// One death, one corpse, one sound: a deadly shape with a reset case calls die() and then its
// case calls die(resp) in the same frame, and only the first of them leaves the corpse and sounds.
void PlayerScr::leaveCorpse() {
  if (diedNow) return;
  diedNow = true;
  if (corpse) {
    corpse->setActive(true);
    corpse->setPosition(body.tr->position());
  }
  roomScr::sound(Sfx::Die);
}

void PlayerScr::die() { leaveCorpse(); }

// Two deadly triggers in one frame make one corpse and one sound.
void PlayerScr::die(kf::Vec2 resp) {
  if (isDie) return;
  isDie = true;
  leaveCorpse();
  Set(resp.x, resp.y);
}

void PlayerScr::getKey() {
  roomScr::sound(Sfx::Key);
  key = true;
  if (myKey) myKey->setActive(true);
}

void PlayerScr::removeKey() {
  key = false;
  if (myKey) myKey->setActive(false);
}

KF_REGISTER(PlayerScr) {
  c.field("speed", &PlayerScr::body, &charBody::speed);
  c.field("jumpPower", &PlayerScr::body, &charBody::jumpPower);
  c.field("corpse", &PlayerScr::corpse);
  c.field("myKey", &PlayerScr::myKey);
  c.field("isDie", &PlayerScr::isDie);
  c.field("diedNow", &PlayerScr::diedNow);
  c.field("isJump", &PlayerScr::body, &charBody::isJump);
  c.field("jc", &PlayerScr::body, &charBody::jc);
  c.field("tr", &PlayerScr::body, &charBody::tr);
  c.field("rb", &PlayerScr::body, &charBody::rb);
  c.field("isGrounded", &PlayerScr::body, &charBody::isGrounded);
  c.field("m_GroundCheck", &PlayerScr::body, &charBody::m_GroundCheck);
  c.field("m_FacingRight", &PlayerScr::body, &charBody::m_FacingRight);
  c.field("mySpeed", &PlayerScr::body, &charBody::mySpeed);
  c.field("gameSide", &PlayerScr::body, &charBody::gameSide);
  c.field("maxSpeed", &PlayerScr::body, &charBody::maxSpeed);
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
