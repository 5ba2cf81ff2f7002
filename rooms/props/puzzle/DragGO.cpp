#include "rooms/props/puzzle/DragGO.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "rooms/props/puzzle/propSound.h"
#include "story/roomScr.h"

namespace {

float bound(float v, kf::Vec2 minMax) {
  if (minMax.x == 0 && minMax.y == 0) return v;
  if (v < minMax.x) v = minMax.x;
  if (v > minMax.y) v = minMax.y;
  return v;
}

// Keeps a point inside what the main camera shows.
kf::Vec2 onScreen(kf::Vec2 p) {
  const kf::Camera* cam = kf::Engine::get().mainCamera();
  if (!kf::alive(cam)) return p;
  const kf::Vec3 c = cam->object->position();
  const float hw = cam->visibleWidth() * 0.5f;
  const float hh = cam->orthographicSize;
  return {std::clamp(p.x, c.x - hw, c.x + hw), std::clamp(p.y, c.y - hh, c.y + hh)};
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
  kf::Vec2 at{isX ? startPos.x - dx : startPos.x, isY ? startPos.y - dy : startPos.y};
  const kf::Vec2 shown = onScreen(at);  // only the axes the finger moves
  if (isX) at.x = shown.x;
  if (isY) at.y = shown.y;
  at.x = bound(at.x, minMaxX);
  at.y = bound(at.y, minMaxY);
  tr->setPosition({at.x, at.y, vec.z});
  if (isSound && std::fabs(at.x - xx) > 0.01f) props::playSound(props::kStoneSound);
  xx = at.x;
}

void DragGO::onPointerUp(const kf::PointerHit&) {
  held_ = false;
  if (isSound) props::stopStone();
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
