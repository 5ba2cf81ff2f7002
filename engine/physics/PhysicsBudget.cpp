/*
 * Estimates, without running the simulation, how heavy a scene's first step would be, and words a
 * problem for each limit passed. One walk over the active objects counts dynamic bodies and turns
 * each enabled collider into a box in the world. Those boxes are then sorted by left edge and
 * swept, so that a box is compared only with later ones that begin before it ends. The sweep stops
 * at the first pair past the limit, or quietly once its allowance of work is spent.
 */
#include "engine/physics/PhysicsBudget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace kf {

namespace {

// What the sweep needs of one collider, worked out once. `body` is null for a collider under no
// body, which then counts as not dynamic.
struct Box {
  float x0, y0, x1, y1;
  const Collider* c;
  const Rigidbody* body;
  bool dynamic;
};

// The collider's box in the world, from its object's pose and scale.
Box worldBox(const Collider* c) {
  const Object* o = c->object;
  const Vec3 s = o->lossyScale();
  // A mirrored object has a negative scale; the absolute value keeps x0 <= x1 and y0 <= y1, which
  // the sweep relies on.
  const float sx = std::fabs(s.x), sy = std::fabs(s.y);
  float hx = 0, hy = 0;
  if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
    hx = std::fabs(b->size.x) * sx / 2;
    hy = std::fabs(b->size.y) * sy / 2;
  } else if (auto* r = dynamic_cast<const CircleCollider*>(c)) {
    hx = hy = std::fabs(r->radius) * std::max(sx, sy);
  } else if (auto* p = dynamic_cast<const PolygonCollider*>(c); p && !p->points.empty()) {
    Vec2 lo = p->points[0], hi = p->points[0];
    for (Vec2 q : p->points) {
      lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
      hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    hx = (hi.x - lo.x) * sx / 2;
    hy = (hi.y - lo.y) * sy / 2;
  }
  // Quarter turns stay exact: 270 leaves 90 and swaps the sides, 180 leaves 0 and changes nothing.
  // Another angle takes half the diagonal both ways, so half sides 3 and 4 become 5 and 5.
  const float turn = std::fmod(std::fabs(o->rotation()), 180.0f);
  if (turn == 90.0f) {
    std::swap(hx, hy);
  } else if (turn != 0.0f) {
    hx = hy = std::hypot(hx, hy);
  }
  const Vec2 m = c->worldCenter();
  const Rigidbody* body = c->attachedBody();
  return {m.x - hx,
          m.y - hy,
          m.x + hx,
          m.y + hy,
          c,
          body,
          body && body->enabled && body->type == BodyType::Dynamic};
}

}  // namespace

std::vector<std::string> physicsStartProblems(const Scene& s, const std::string& file) {
  std::vector<std::string> problems;
  std::vector<Box> boxes;
  size_t dynamic = 0;
  for (const auto& o : s.owned) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& comp : o->components()) {
      if (!comp->enabled) continue;
      // The count rises only for dynamic bodies and is compared for equality, so the message
      // appears once, at body 5001, however many follow.
      if (auto* rb = dynamic_cast<const Rigidbody*>(comp.get());
          rb && rb->type == BodyType::Dynamic && ++dynamic == kMaxDynamicBodies + 1)
        problems.push_back(file + ": " + o->path() +
                           ": Rigidbody.bodyType: the scene starts with " + "more than " +
                           std::to_string(kMaxDynamicBodies) + " dynamic bodies");
      if (auto* c = dynamic_cast<const Collider*>(comp.get())) boxes.push_back(worldBox(c));
    }
  }
  // A sweep along x; its work is held too (a row of boxes that overlap only in x
  // costs the step nothing), past which the pairs are not counted further.
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
  size_t pairs = 0;
  long long work = 0;
  constexpr long long kMaxWork = 50'000'000;
  // Work is checked between rows only, so the last row may overrun the allowance by at most the
  // number of boxes.
  for (size_t i = 0; i < boxes.size() && work < kMaxWork; ++i) {
    const Box& a = boxes[i];
    // Sorting by x0 lets the first box that starts past a.x1 end the row. With `a` from 0 to 2 and
    // others starting at 1, 2 and 3, the first two are compared.
    for (size_t j = i + 1; j < boxes.size() && boxes[j].x0 <= a.x1; ++j) {
      ++work;
      const Box& b = boxes[j];
      if (!(a.dynamic || b.dynamic) || b.y0 > a.y1 || b.y1 < a.y0) continue;
      if (a.body && a.body == b.body) continue;  // one body's shapes never touch each other
      if (++pairs > kMaxStartPairs) {
        problems.push_back(file + ": " + a.c->object->path() + ": " +
                           (a.c->info ? a.c->info->name : std::string("Collider")) +
                           ": the scene starts with more than " + std::to_string(kMaxStartPairs) +
                           " pairs of overlapping colliders (this one overlaps " +
                           b.c->object->path() + ", among others)");
        return problems;
      }
    }
  }
  return problems;
}

}  // namespace kf
