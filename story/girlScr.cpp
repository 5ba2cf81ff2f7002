#include "story/girlScr.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "story/Links.h"
#include "story/roomScr.h"

void girlScr::awake() {
  instance = this;
  tr = object;
  rb = object->get<kf::Rigidbody>();
  animator = object->get<kf::Animator>();
  isGrounded = false;
}

void girlScr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void girlScr::goLeft() {
  mySpeed = -speed;
  if (m_FacingRight) Flip();
}

void girlScr::goRight() {
  mySpeed = speed;
  if (!m_FacingRight) Flip();
}

void girlScr::goStop() {
  mySpeed = 0;
  if (!rb) return;
  kf::Vec2 v = rb->velocity();
  if (gameSide == 1)
    rb->setVelocity({v.x, 0});
  else if (gameSide == 0)
    rb->setVelocity({0, v.y});
}

void girlScr::jump() {
  if ((isJump && roomScr::progress != 14) || !isGrounded) return;
  if (rb) {
    if (gameSide == 0) rb->addForce({0, jumpPower});
    if (gameSide == 1) rb->addForce({-jumpPower, 0});
  }
  isJump = true;
}

void girlScr::Flip() {
  m_FacingRight = !m_FacingRight;
  kf::Vec3 s = tr->localScale();
  s.x = -s.x;
  tr->setLocalScale(s);
}

void girlScr::lookOnLeft() {
  if (m_FacingRight) Flip();
}

void girlScr::Set(float x, float y) { tr->setPosition(kf::Vec3(x, y, 0)); }

void girlScr::getKey() {
  key = true;
  if (myKey) myKey->setActive(true);
  if (roomScr::instance) roomScr::instance->playSound(6);
}

void girlScr::removeKey() {
  key = false;
  if (myKey) myKey->setActive(false);
}

// The riding platform of the house counts as ground for her while it is solid.
bool girlScr::hutIsSolid() {
  kf::Behaviour* hut = hut_.get();
  double on = 0;
  return hut && links::numberField(hut, "isEnable", on) && on != 0;
}

void girlScr::checkGround() {
  isGrounded = false;
  if (!m_GroundCheck) return;
  kf::Vec3 p = m_GroundCheck->position();
  int hut = -1;  // looked up only when she touches the platform
  for (kf::Collider* c : kf::Engine::get().physics().overlapCircle(p.xy(), k_GroundedRadius)) {
    const std::string& tag = c->object->tag;
    if (c->isTrigger || c->object == tr || tag == "Player" || tag == "noJump") continue;
    if (tag == "hut") {
      if (hut < 0) hut = hutIsSolid() ? 1 : 0;
      if (hut == 0) continue;
    }
    isGrounded = true;
  }
}

// Props can throw her upward, but never faster than this.
void girlScr::capRise() {
  if (!rb) return;
  kf::Vec2 v = rb->velocity();
  if (v.y > kMaxRise) rb->setVelocity({v.x, kMaxRise});
}

void girlScr::fixedUpdate() {
  if (isJump && ++jc >= 11) {
    jc = 0;
    isJump = false;
  }
  checkGround();
  if (rb) {
    kf::Vec2 v = rb->velocity();
    if (mySpeed != 0) {
      if (gameSide == 0) rb->setVelocity({mySpeed, v.y});
      if (gameSide == 1) rb->setVelocity({v.x, mySpeed});
    }
    v = rb->velocity();
    if (v.x > maxSpeed) rb->setVelocity({maxSpeed, v.y});
    capRise();
  }
  if (animator)
    animator->setBool("ground",
                      roomScr::progress < 2 || roomScr::progress > 32 ? true : isGrounded);
}

void girlScr::update() {
  capRise();
  if (!animator) return;
  // Riding the platform while the hero is driven, she stands still on it whatever it does.
  bool riding = roomScr::isBoy && hutIsSolid();
  animator->setFloat("speed", riding || !rb ? 0 : std::fabs(rb->velocity().x));
}

KF_REGISTER(girlScr) {
  c.field("tr", &girlScr::tr);
  c.field("rb", &girlScr::rb);
  c.field("myKey", &girlScr::myKey);
  c.field("speed", &girlScr::speed);
  c.field("jumpPower", &girlScr::jumpPower);
  c.field("gameSide", &girlScr::gameSide);
  c.field("isGrounded", &girlScr::isGrounded);
  c.field("m_GroundCheck", &girlScr::m_GroundCheck);
  c.field("m_FacingRight", &girlScr::m_FacingRight);
  c.field("maxSpeed", &girlScr::maxSpeed);
  c.field("key", &girlScr::key);
  c.field("mySpeed", &girlScr::mySpeed);
  c.field("isJump", &girlScr::isJump);
  c.field("jc", &girlScr::jc);
  c.staticField("instance", &girlScr::instance);
  c.op("goLeft", &girlScr::goLeft);
  c.op("goRight", &girlScr::goRight);
  c.op("goStop", &girlScr::goStop);
  c.op("goJump", &girlScr::goJump);
  c.op("jump", &girlScr::jump);
  c.op("Flip", &girlScr::Flip);
  c.op("lookOnLeft", &girlScr::lookOnLeft);
  c.op("getKey", &girlScr::getKey);
  c.op("removeKey", &girlScr::removeKey);
}
