/*
 * Turns a horizontal drag into the pivot's angle, then plays the rest out in physics steps. Each
 * drag sets dx and picks go; release sets block, which shuts out the finger and makes fixedUpdate
 * call step until the move is over. hod measures how far that move has come and is back at 0 when
 * block is cleared. shade runs after step, so both covers match the angle just reached.
 */
#include "rooms/room5/moonAndSun.h"

#include <algorithm>
#include <cmath>

#include "core/MyConst.h"
#include "core/Sound.h"
#include "rooms/room5/room5scr.h"

namespace {
constexpr float kNoon = 90;
constexpr float kEps = 1e-4f;  // hod is a sum of steps: 40 of 0.025 may fall a hair short of 1
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void moonAndSun::awake() { instance = this; }

void moonAndSun::onDestroy() {
  if (instance == this) instance = nullptr;
}

void moonAndSun::start() {
  tr = object;
  tr2 = object->parent();
  vec = tr->localPosition();
  if (kf::alive(tr2)) dx = tr2->localRotation();
}

// At the centre the angle is 90; 10 units left of it gives 120, 10 units right gives 60.
float moonAndSun::angleFor(float x, float centre) { return ((x - centre) / -30 + 1) * 90; }

int moonAndSun::goFor(float angle) {
  if (angle > 95) return 1;
  if (angle < 85) return 2;
  return 3;
}

// No darkening from 70 to 110 degrees, then 20 degrees to full black: 120 gives 0.5, 130 gives 1.
// Negative angles are wrapped first, so -30 counts as 330 and is black.
float moonAndSun::darkness(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a < 0) a += 360;
  if (a > 110) return std::min((a - 110) / 20, 1.0f);
  if (a < 70) return std::min((70 - a) / 20, 1.0f);
  return 0;
}

bool moonAndSun::isNight() const {
  // With kDayStep at 0.025 this holds from step 21 to step 59 of a day's 80.
  return (go == 1 || go == 2) && hod > 0.5f + kEps && hod < 1.5f - kEps;
}

void moonAndSun::turn(float angle) {
  dx = angle;
  if (kf::alive(tr2)) tr2->setLocalRotation(angle);
}

void moonAndSun::onPointerDown(const kf::PointerHit& hit) {
  if (block) return;
  grip_ = true;
  clkPos = kf::Vec3(hit.world.x, hit.world.y, 0);
  if (kf::alive(tr)) vec = startPos = tr->position();
}

void moonAndSun::onPointerDrag(const kf::PointerHit& hit) {
  if (block || !grip_) return;
  drag(hit.world.x);
}

void moonAndSun::drag(float fingerX) {
  const float x = startPos.x + (fingerX - clkPos.x);
  turn(angleFor(x, centreX));
  go = goFor(dx);
}

void moonAndSun::onPointerUp(const kf::PointerHit&) {
  if (!grip_) return;  // pressed while it played out: that press was never taken
  grip_ = false;
  release();
}

void moonAndSun::release() {
  if (block) return;
  // A tap without a drag has nothing to play out; blocking now would lock the dial for good.
  if (go == 0) return;
  block = true;
  playIfSoundOn(sCreak);
}

void moonAndSun::fixedUpdate() {
  if (block) step();
  shade();
}

void moonAndSun::step() {
  if (go == 3) {
    hod += kNoonStep;
    // dx is the angle already moved, so each step takes a growing share of what is left; at hod 1
    // the share is whole and the pivot lands on 90.
    turn(dx + (kNoon - dx) * clamp01(hod));
    if (hod >= 1 - kEps) {
      block = false;
      go = 0;
      hod = 0;
    }
    return;
  }
  if (go != 1 && go != 2) {  // nothing to play out
    block = false;
    hod = 0;
    return;
  }
  const float was = hod;
  hod += kDayStep;
  const bool backwards = go == 1;
  // True on one step of a day, the 40th, so dayGo is called once. Setting hod to exactly 1 starts
  // the rise at riseFrom; with the default a1 and a2 the pivot jumps between 140 and 40, which are
  // both fully dark.
  if (was < 1 - kEps && hod >= 1 - kEps) {
    hod = 1;
    if (room5scr::instance) room5scr::instance->dayGo(!backwards);
  }
  const float sinkTo = backwards ? a1 : a2, riseFrom = backwards ? a2 : a1;
  if (hod < 1) {
    turn(dx + hod * (sinkTo - dx));
  } else if (hod < 2 - kEps) {
    turn(riseFrom + (hod - 1) * (kNoon - riseFrom));
  } else {
    turn(kNoon);
    block = false;
    go = 0;
    hod = 0;
  }
}

void moonAndSun::shade() {
  kf::SpriteRenderer* cover = room5scr::instance ? room5scr::instance->sunset : nullptr;
  if (!cover || !kf::alive(tr2)) return;
  const float a = tr2->localRotation();
  if (a > 110 || a < 70) {
    alp = darkness(a);
    cover->color = kf::Color{0, 0, 0, alp};
  } else if (cover->color.a != 0) {
    alp = 0;
    cover->color = kf::Color{0, 0, 0, 0};
  }
  if (dusk) {
    kf::Color c = kDuskColor;
    c.a = alp * kDusk;
    dusk->color = c;
  }
}

KF_REGISTER(moonAndSun) {
  c.field("tr", &moonAndSun::tr);
  c.field("tr2", &moonAndSun::tr2);
  c.field("vec", &moonAndSun::vec);
  c.field("clkPos", &moonAndSun::clkPos);
  c.field("startPos", &moonAndSun::startPos);
  c.field("block", &moonAndSun::block);
  c.field("go", &moonAndSun::go);
  c.field("hod", &moonAndSun::hod);
  c.field("sCreak", &moonAndSun::sCreak);
  c.field("dx", &moonAndSun::dx);
  c.field("a1", &moonAndSun::a1);
  c.field("a2", &moonAndSun::a2);
  c.field("alp", &moonAndSun::alp);
  c.field("centreX", &moonAndSun::centreX);
  c.field("dusk", &moonAndSun::dusk);
  c.staticField("instance", &moonAndSun::instance);
  c.op("release", &moonAndSun::release);
}
