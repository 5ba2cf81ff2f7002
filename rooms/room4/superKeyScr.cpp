/*
 * Turns pointer events into velocity and gravity on the key's body, and puts the key back when it
 * gets out of reach. A press takes gravity away, each drag event sets a fresh velocity towards the
 * finger, and release gives gravity back without touching the velocity, which is what makes a
 * throw possible. update() checks the position afterwards, and room 4's flag4 decides when
 * steering is over.
 */
#include "rooms/room4/superKeyScr.h"

#include <cmath>

#include "engine/core/Log.h"
#include "rooms/room4/room4scr.h"
#include "story/PlayerScr.h"
#include "story/roomScr.h"

namespace {
bool steeringOver() { return room4scr::instance && room4scr::instance->flag4 > 1; }
}  // namespace

void superKeyScr::awake() {
  instance = this;
  if (!tr) tr = object;
  if (!kf::alive(rb)) rb = object->get<kf::Rigidbody>();
  // Until the light puzzle is solved the key hangs where the scene put it.
  if (roomScr::progress == 6 || roomScr::progress == 7) freeze();
}

void superKeyScr::onDestroy() {
  if (instance == this) instance = nullptr;
}

void superKeyScr::freeze() {
  if (!kf::alive(rb)) return;
  rb->setGravityScale(0);
  rb->setVelocity({0, 0});
}

void superKeyScr::drop() {
  if (kf::alive(rb)) rb->setGravityScale(1);
}

kf::Vec2 superKeyScr::velocity() const { return kf::alive(rb) ? rb->velocity() : kf::Vec2{}; }

void superKeyScr::setVelocity(kf::Vec2 v) {
  if (kf::alive(rb)) rb->setVelocity(v);
}

void superKeyScr::Set(float x, float y) { tr->setPosition(kf::Vec3(x, y, 0)); }
void superKeyScr::SetX(float x) { tr->setPosition(kf::Vec3(x, tr->position().y, 0)); }
void superKeyScr::SetY(float y) { tr->setPosition(kf::Vec3(tr->position().x, y, 0)); }

void superKeyScr::onPointerDown(const kf::PointerHit&) {
  if (kf::alive(rb)) rb->setGravityScale(0);
}

void superKeyScr::onPointerDrag(const kf::PointerHit& hit) {
  if (steeringOver()) {
    // Ends the hold through the release path, so a key still held when the platform goes gets its
    // gravity back instead of hanging weightless.
    onPointerUp(hit);
    return;
  }
  if (!kf::alive(rb)) return;
  mp = {hit.world.x, hit.world.y, 0};
  const kf::Vec3 k = tr->position();
  const float dx = k.x - mp.x, dy = k.y - mp.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // The speed falls off linearly near the finger: 1.5 units away gives 1.5 * 13 / 3 = 6.5. Both
  // branches give 13 at 3 units, so there is no jump.
  maxSpeed = d > kSlowWithin ? kTopSpeed : d * kTopSpeed / kSlowWithin;
  angle = std::atan2(dy, dx);
  // The angle points away from the finger, hence the minus signs. Each axis stops by itself: with
  // dx 0.2 and dy 2 the key moves only vertically.
  speed.x = std::fabs(dx) > kStopWithin ? -std::cos(angle) * maxSpeed : 0;
  speed.y = std::fabs(dy) > kStopWithin ? -std::sin(angle) * maxSpeed : 0;
  rb->setVelocity(speed);
}

void superKeyScr::onPointerUp(const kf::PointerHit&) {
  if (kf::alive(rb)) rb->setGravityScale(1);
}

void superKeyScr::update() {
  if (!kf::alive(tr)) return;
  if (tr->localPosition().y < kFallOut && steeringOver()) {
    tr->setLocalPosition(kFallBack);
    setVelocity({0, 0});
    return;
  }
  keepInWorld();
}

// Out of the corridor (through a gap, or past its end walls at speed): back within reach.
void superKeyScr::keepInWorld() {
  const int p = roomScr::progress;
  if (p < 8 || p > 14) return;
  const kf::Vec3 k = tr->position();
  if (k.x >= kMinX && k.x <= kMaxX && k.y >= kMinY) return;
  // kFallBack is a local position, while the bounds tested above are in world units.
  if (p == 14) {
    tr->setLocalPosition(kFallBack);
  } else if (kf::alive(PlayerScr::instance)) {
    const kf::Vec3 h = PlayerScr::instance->body.tr->position();
    Set(h.x + 1.5f, h.y + 1.5f);
  } else {
    return;
  }
  setVelocity({0, 0});
  kf::log::info("the super key left room 4 at (" + std::to_string(k.x) + ", " +
                std::to_string(k.y) + "): put back");
}

KF_REGISTER(superKeyScr) {
  c.field("rb", &superKeyScr::rb);
  c.field("tr", &superKeyScr::tr);
  c.field("maxSpeed", &superKeyScr::maxSpeed);
  c.field("angle", &superKeyScr::angle);
  c.field("mp", &superKeyScr::mp);
  c.field("speed", &superKeyScr::speed);
  c.staticField("instance", &superKeyScr::instance);
}
