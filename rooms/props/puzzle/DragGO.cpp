/*
 * Moves a prop by the finger's offset from the point where it went down. The press stores the
 * finger and prop positions, and each accepted drag step rebuilds the position from those two,
 * clamps it to the screen and then to the prop's bounds. Its new x is compared with the previous
 * one to decide on the grinding. Drag steps without a taken press are ignored.
 */
#include "rooms/props/puzzle/DragGO.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "story/roomScr.h"

namespace {

float bound(float v, kf::Vec2 minMax) {
  // Both ends must be zero to mean no bound: (0, 3) still limits v to 0..3.
  if (minMax.x == 0 && minMax.y == 0) return v;
  if (v < minMax.x) v = minMax.x;
  if (v > minMax.y) v = minMax.y;
  return v;
}

// Half the size of the prop's own collider in the world (none: a point).
kf::Vec2 halfSize(const kf::Object* o) {
  const kf::Vec3 sc = o->lossyScale();
  const float ax = std::fabs(sc.x), ay = std::fabs(sc.y);
  if (auto* b = o->get<kf::BoxCollider>()) return {b->size.x * ax * 0.5f, b->size.y * ay * 0.5f};
  if (auto* c = o->get<kf::CircleCollider>()) {
    const float r = c->radius * std::max(ax, ay);
    return {r, r};
  }
  if (auto* p = o->get<kf::PolygonCollider>()) {
    kf::Vec2 h;
    for (kf::Vec2 q : p->points) {
      // The farthest point from the origin on either side counts: x from -1 to 3 at scale 1 gives
      // 3, not 2.
      h.x = std::max(h.x, std::fabs(q.x) * ax);
      h.y = std::max(h.y, std::fabs(q.y) * ay);
    }
    return h;
  }
  return {};
}

// Keeps a prop of half size `h` centred at `p` inside what the main camera shows (a prop larger
// than the screen keeps its centre on it).
kf::Vec2 onScreen(kf::Vec2 p, kf::Vec2 h) {
  const kf::Camera* cam = kf::Engine::get().mainCamera();
  if (!kf::alive(cam)) return p;
  const kf::Vec3 c = cam->object->position();
  const float hw = cam->visibleWidth() * 0.5f;
  const float hh = cam->orthographicSize;
  // With hw 8 and h.x 1 the centre may lie up to 7 units either side of the camera.
  const float mx = h.x < hw ? hw - h.x : hw;
  const float my = h.y < hh ? hh - h.y : hh;
  return {std::clamp(p.x, c.x - mx, c.x + mx), std::clamp(p.y, c.y - my, c.y + my)};
}

}  // namespace

bool DragGO::works() const { return workIn == 0 || workIn == roomScr::nowRoom; }

void DragGO::start() {
  tr = object;
  xx = tr->position().x;
}

void DragGO::onPointerDown(const kf::PointerHit& hit) {
  if (!works()) return;
  held_ = true;
  clkPos = hit.world;
  vec = startPos = tr->position();
}

void DragGO::onPointerDrag(const kf::PointerHit& hit) {
  if (!works() || !held_) return;
  const kf::Vec2 p = hit.world;
  dy = clkPos.y - p.y;
  dx = clkPos.x - p.x;
  // Pressed at x 4 with the prop at 5, a finger now at 6 gives dx -2 and x 7.
  kf::Vec2 at{isX ? startPos.x - dx : startPos.x, isY ? startPos.y - dy : startPos.y};
  const kf::Vec2 shown = onScreen(at, halfSize(tr));  // only the axes the finger moves
  if (isX) at.x = shown.x;
  if (isY) at.y = shown.y;
  // Applied after the screen clamp, so where the two disagree the prop's own bounds win.
  at.x = bound(at.x, minMaxX);
  at.y = bound(at.y, minMaxY);
  tr->setPosition({at.x, at.y, vec.z});
  // xx still holds the previous step's x here, so a step of 0.01 or less asks for no sound.
  if (isSound && std::fabs(at.x - xx) > 0.01f) roomScr::sound(Sfx::Stone);
  xx = at.x;
}

void DragGO::onPointerUp(const kf::PointerHit&) {
  // There is no room check here: a grip taken before the room changed must still end.
  held_ = false;
  if (isSound) roomScr::stopStone();
}

KF_REGISTER(DragGO) {
  c.field("minMaxX", &DragGO::minMaxX);
  c.field("minMaxY", &DragGO::minMaxY);
  c.field("isEnable", &DragGO::isEnable);
  c.field("isX", &DragGO::isX);
  c.field("isY", &DragGO::isY);
  c.field("workIn", &DragGO::workIn);
  c.field("clkPos", &DragGO::clkPos);
  c.field("xx", &DragGO::xx);
  c.field("dx", &DragGO::dx);
  c.field("dy", &DragGO::dy);
  c.field("tr", &DragGO::tr);
  c.field("vec", &DragGO::vec);
  c.field("startPos", &DragGO::startPos);
  c.field("isSound", &DragGO::isSound);
}
