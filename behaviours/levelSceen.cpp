#include "behaviours/levelSceen.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"

namespace {
constexpr float kDeadZone = 40;  // pixels a finger may wander before the strip follows
constexpr float kSwipe = 300;    // pixels that flip the page on release
constexpr float kFirstPage = 0;
constexpr float kLastPage = -4;
}  // namespace

void levelSceen::start() {
  vec = object->localPosition();
  // The page is the one the strip shows; between two, it settles on the nearer.
  st = std::clamp(std::round(vec.x / w4), kLastPage, kFirstPage);
  if (vec.x != st * w4) {
    got = 0;
    block = true;
  }
}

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
  // Only a press the pager saw begin is followed. One that began during a move has a start point
  // of some older press: followed, a still finger would make the strip jump and a tap flip a page.
  if (in.pointerPressed()) {
    xx = px;
    pressed = true;
    dragging = false;
  }
  if (!pressed) return;

  if (in.pointerHeld()) {
    const float d = xx - px;
    // Once it follows the finger, it follows it back inside the dead zone too.
    if (!dragging && std::fabs(d) < kDeadZone) return;
    dragging = true;
    // Never beyond the first or the last page.
    vec.x = std::clamp(st * w2 * 2 - d, kLastPage * w4, kFirstPage * w4);
    apply();
  }

  if (in.pointerReleased()) {
    pressed = false;
    dragging = false;
    const float d = xx - px;
    vec = object->localPosition();
    if (d > kSwipe && st != kLastPage) {
      got = 1;
      st -= 1;
      block = true;
    } else if (d < -kSwipe && st != kFirstPage) {
      got = 2;
      st += 1;
      block = true;
    } else if (vec.x != st * w4) {
      // Wherever the finger left it, the strip comes to rest on its page.
      got = 0;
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
