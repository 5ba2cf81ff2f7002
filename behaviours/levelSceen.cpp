#include "behaviours/levelSceen.h"

#include <cmath>

#include "engine/runtime/Engine.h"

namespace {
constexpr float kDeadZone = 40;  // pixels a finger may wander before the strip follows
constexpr float kSwipe = 300;    // pixels that flip the page on release
constexpr float kFirstPage = 0;
constexpr float kLastPage = -4;
}  // namespace

void levelSceen::start() { vec = object->localPosition(); }

void levelSceen::apply() { object->setLocalPosition(vec); }

void levelSceen::update() {
  kf::Engine& e = kf::Engine::get();

  if (block) {
    const float target = st * w4;
    const float step = speed * e.time.deltaTime;
    if (got == 0) {
      // From the left the strip lands at once; from the right it glides until it gets there. It
      // must land on reaching the page exactly too: a step that ends on the target would otherwise
      // bounce between the page and one step short of it, and the pager would never take input
      // again.
      flag = vec.x < target;
      if (flag) {
        vec.x = target;
      } else {
        vec.x -= step;
        if (vec.x < target) vec.x = target;
      }
      if (vec.x == target) block = false;
    } else if (got == 1) {
      vec.x -= step;
      if (vec.x <= target) {
        vec.x = target;
        block = false;
      }
    } else if (got == 2) {
      vec.x += step;
      if (vec.x >= target) {
        vec.x = target;
        block = false;
      }
    }
    apply();
    if (block) return;
  }

  const kf::Input& in = e.input;
  const float px = in.pointer().x;
  if (in.pointerPressed()) xx = px;

  if (in.pointerHeld()) {
    const float d = xx - px;
    if (std::fabs(d) < kDeadZone) return;
    vec.x = st * w2 * 2 - d;
    if ((st == kFirstPage && vec.x > 0) || (st == kLastPage && d > 0)) return;
    apply();
  }

  if (in.pointerReleased()) {
    const float d = xx - px;
    if (d > kSwipe) {
      if (st != kLastPage) {
        got = 1;
        st -= 1;
        block = true;
      }
    } else if (d < -kSwipe) {
      if (st != kFirstPage) {
        got = 2;
        st += 1;
        block = true;
      }
    } else if (!((d < 0 && st == kFirstPage) || std::fabs(d) < kDeadZone ||
                 (d > 0 && st == kLastPage))) {
      got = 0;
      vec = object->localPosition();
      block = true;
    }
  }
}

KF_REGISTER(levelSceen) {
  c.field("w2", &levelSceen::w2);
  c.field("w4", &levelSceen::w4);
  c.field("speed", &levelSceen::speed);
  c.field("st", &levelSceen::st);
  c.field("got", &levelSceen::got);
  c.field("block", &levelSceen::block);
  c.field("flag", &levelSceen::flag);
  c.field("xx", &levelSceen::xx);
}
