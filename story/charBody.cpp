#include "story/charBody.h"

#include "engine/runtime/Engine.h"
#include "story/roomScr.h"

Floor charBody::floor() const {
  // A gameSide outside the list gives None, on which walking, stopping and jumping leave the
  // velocity alone.
  if (gameSide < 0 || size_t(gameSide) >= sides.size()) return Floor::None;
  return sides[size_t(gameSide)];
}

void charBody::goLeft() {
  mySpeed = -speed;
  if (m_FacingRight) Flip();
}

void charBody::goRight() {
  mySpeed = speed;
  if (!m_FacingRight) Flip();
}

void charBody::goStop() {
  mySpeed = 0;
  if (!rb) return;
  kf::Vec2 v = rb->velocity();
  switch (floor()) {
    case Floor::Bottom:
      rb->setVelocity({0, v.y});
      break;
    case Floor::LeftWall:
    case Floor::RightWall:
      rb->setVelocity({v.x, 0});
      break;
    case Floor::None:
      break;
  }
}

void charBody::jump() {
  if ((isJump && roomScr::progress != 14) || !isGrounded) return;
  if (rb) {
    // The feet may still be coming down onto the floor (a press on the frame of landing, on a
    // head, on a lift): that fall ends here, so each jump pushes off from standing and is as high.
    const kf::Vec2 v = rb->velocity();
    switch (floor()) {
      case Floor::Bottom:
        if (v.y < 0) rb->setVelocity({v.x, 0});
        rb->addForce({0, jumpPower});
        break;
      case Floor::LeftWall:
        if (v.x < 0) rb->setVelocity({0, v.y});
        rb->addForce({jumpPower, 0});
        break;
      case Floor::RightWall:
        if (v.x > 0) rb->setVelocity({0, v.y});
        rb->addForce({-jumpPower, 0});
        break;
      case Floor::None:
        break;
    }
  }
  isJump = true;
}

void charBody::Flip() {
  if (!tr) return;  // not taken yet: the character's object has never been active
  m_FacingRight = !m_FacingRight;
  kf::Vec3 s = tr->localScale();
  s.x = -s.x;
  tr->setLocalScale(s);
}

void charBody::lookOnLeft() {
  if (m_FacingRight) Flip();
}

void charBody::Set(float x, float y) {
  if (tr) tr->setPosition(kf::Vec3(x, y, 0));
}

void charBody::checkGround(const std::function<bool()>& hutIsGround) {
  isGrounded = false;
  if (!m_GroundCheck) return;
  kf::Vec3 p = m_GroundCheck->position();
  int hut = -1;  // asked only when the feet touch the platform
  for (kf::Collider* c : kf::Engine::get().physics().overlapCircle(p.xy(), k_GroundedRadius)) {
    const std::string& tag = c->object->tag;
    // Trigger zones are not floors: standing inside one must not allow a jump in mid-air.
    if (c->isTrigger || c->object == tr || tag == "Player" || tag == "noJump") continue;
    if (tag == "hut") {
      // The answer is kept for the rest of this check, so several touching hut colliders cost one
      // call.
      if (hut < 0) hut = hutIsGround && hutIsGround() ? 1 : 0;
      if (hut == 0) continue;
    }
    isGrounded = true;
  }
}

void charBody::physicsStep(bool lockRuns, const std::function<bool()>& hutIsGround) {
  // A jump at jc 0 stays locked through ten steps and is released on the eleventh; while lockRuns
  // is false the count stands still.
  if (lockRuns && isJump && ++jc >= kJumpLock) {
    jc = 0;
    isJump = false;
  }
  checkGround(hutIsGround);
  if (rb) {
    kf::Vec2 v = rb->velocity();
    // At zero the velocity is left as it is, so pushes from elsewhere keep their effect.
    if (mySpeed != 0) {
      switch (floor()) {
        case Floor::Bottom:
          rb->setVelocity({mySpeed, v.y});
          break;
        case Floor::LeftWall:
          // Walking right at speed 5 gives y -5 here, down the wall, but y 5 on the right wall, up
          // it.
          rb->setVelocity({v.x, -mySpeed});
          break;
        case Floor::RightWall:
          rb->setVelocity({v.x, mySpeed});
          break;
        case Floor::None:
          break;
      }
    }
    // Read again because walking may have changed it; the older copy would undo a wall walk's y
    // when the cap applies.
    v = rb->velocity();
    if (v.x > maxSpeed) rb->setVelocity({maxSpeed, v.y});
  }
  // The opening chapters and the story's end show the characters standing whatever is below.
  if (animator)
    animator->setBool("ground",
                      roomScr::progress < 2 || roomScr::progress > 32 ? true : isGrounded);
}

void charBody::showSpeed(float v) {
  if (animator) animator->setFloat("speed", v);
}
