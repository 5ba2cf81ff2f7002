#include "story/girlScr.h"

#include <cmath>

#include "story/Stage.h"
#include "story/roomScr.h"

void girlScr::awake() {
  instance = this;
  body.tr = object;
  body.rb = object->get<kf::Rigidbody>();
  body.animator = object->get<kf::Animator>();
  body.isGrounded = false;
}

void girlScr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void girlScr::getKey() {
  key = true;
  if (myKey) myKey->setActive(true);
  roomScr::sound(Sfx::Key);
}

void girlScr::removeKey() {
  key = false;
  if (myKey) myKey->setActive(false);
}

// The riding platform of the house counts as ground for her while it is solid.
bool girlScr::hutIsSolid() {
  const Stage* ride = stages::find(StageId::Ride);
  return ride && ride->solid();
}

// Props can throw her upward, but never faster than this.
void girlScr::capRise() {
  kf::Rigidbody* rb = body.rb;
  if (!rb) return;
  kf::Vec2 v = rb->velocity();
  if (v.y > kMaxRise) rb->setVelocity({v.x, kMaxRise});
}

// Her jump lock runs in every chapter.
void girlScr::fixedUpdate() {
  body.physicsStep(true, [this] { return hutIsSolid(); });
  capRise();
}

void girlScr::update() {
  capRise();
  if (!body.animator) return;
  // Riding the platform while the hero is driven, she stands still on it whatever it does.
  bool riding = roomScr::isBoy && hutIsSolid();
  body.showSpeed(riding || !body.rb ? 0 : std::fabs(body.rb->velocity().x));
}

KF_REGISTER(girlScr) {
  c.field("tr", &girlScr::body, &charBody::tr);
  c.field("rb", &girlScr::body, &charBody::rb);
  c.field("myKey", &girlScr::myKey);
  c.field("speed", &girlScr::body, &charBody::speed);
  c.field("jumpPower", &girlScr::body, &charBody::jumpPower);
  c.field("gameSide", &girlScr::body, &charBody::gameSide);
  c.field("isGrounded", &girlScr::body, &charBody::isGrounded);
  c.field("m_GroundCheck", &girlScr::body, &charBody::m_GroundCheck);
  c.field("m_FacingRight", &girlScr::body, &charBody::m_FacingRight);
  c.field("maxSpeed", &girlScr::body, &charBody::maxSpeed);
  c.field("key", &girlScr::key);
  c.field("mySpeed", &girlScr::body, &charBody::mySpeed);
  c.field("isJump", &girlScr::body, &charBody::isJump);
  c.field("jc", &girlScr::body, &charBody::jc);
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
