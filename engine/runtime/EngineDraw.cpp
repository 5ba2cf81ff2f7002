// The picture of a frame: the items the world's drawables emit (sprites, texts, whatever a
// module makes) through the main camera, sorted by sorting order, then depth (farther first),
// then creation; then those of every root canvas's interface drawables (images, texts) in canvas
// order, over the world (a canvas set in the world goes in among the world's items by its
// order); last the keys' focus ring and virtual cursor. The drawables say what they look like
// (Drawable::emit); this file only places and merges them. In a window the moving bodies are drawn
// between their last two physics steps (Engine::interpolateDraw): each such body's subtree, and
// what follows it, is drawn through a correction from where it is to where it is drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

namespace kf {

namespace {
using Affine = Object::Affine;

float wrap180(float deg) {
  deg = std::fmod(deg, 360.0f);
  if (deg > 180) deg -= 360;
  if (deg < -180) deg += 360;
  return deg;
}

// The map from where a body's object is to where it is drawn: turned about its position by the
// angle it is drawn short of, then moved to the drawn position.
Affine correction(Vec2 at, float atDeg, Vec2 drawn, float drawnDeg) {
  const float r = wrap180(drawnDeg - atDeg) * 3.14159265358979323846f / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  Affine m;
  m.a = c;
  m.b = s;
  m.c = -s;
  m.d = c;
  m.tx = drawn.x - (c * at.x - s * at.y);
  m.ty = drawn.y - (s * at.x + c * at.y);
  return m;
}

// The object's world map, asked once for the item, through the correction of its body if any.
void fill(DrawItem& d, const Object* o, const Affine* corr) {
  Object::Affine m = o->worldMatrix();
  if (corr) m = *corr * m;
  d.a = m.a;
  d.b = m.b;
  d.c = m.c;
  d.d = m.d;
  d.tx = m.tx;
  d.ty = m.ty;
  d.order = o->order;
}

// The object's world depth, summed from it up as Object::position sums it.
float worldZ(const Object* o) {
  float z = 0;
  for (; o; o = o->parent()) z += o->localPosition().z;
  return z;
}

// The component as a drawable of the layer, when it is one and enabled.
const Drawable* drawableOf(Component& c, Drawable::Layer layer) {
  if (!c.enabled || c.isBehaviour()) return nullptr;
  const Drawable* dr = componentAs<Drawable>(&c);
  return dr && dr->layer == layer ? dr : nullptr;
}

// What a world item is sorted by; `index` is its place in the tree walk.
struct WorldKey {
  int sortingOrder;
  float z;
  int order;
  uint32_t index;
};
}  // namespace

DrawList Engine::drawList() const {
  DrawList list;
  list.screen = screenSize();
  // Where the moving bodies are drawn, as corrections of their objects' maps; then those of the
  // objects that follow one (translations only, on the axes they follow).
  std::unordered_map<const Object*, Affine> corr;
  if (interpolateDraw) {
    const float alpha = drawAlpha();
    for (const Rigidbody* rb : physics_->bodies()) {
      if (!rb || !alive(rb) || rb->type == BodyType::Static) continue;
      const Rigidbody::StepPoses& sp = rb->stepPoses;
      if (sp.step == 0 || sp.step != fixedSteps_ || !rb->object->activeInHierarchy()) continue;
      const Vec3 p = rb->object->position();
      const Vec2 at{p.x, p.y};
      const float atDeg = rb->object->rotation();
      // Moved since the step (by code: a respawn), or further in it than anything moves.
      if ((at - sp.to).length() > 1e-4f || std::fabs(wrap180(atDeg - sp.toDeg)) > 1e-3f) continue;
      if ((sp.to - sp.from).length() > kTeleportPerStep) continue;
      const Vec2 drawn = sp.from + (sp.to - sp.from) * alpha;
      const float drawnDeg = sp.fromDeg + wrap180(sp.toDeg - sp.fromDeg) * alpha;
      corr[rb->object] = correction(at, atDeg, drawn, drawnDeg);
    }
  }
  // How far a follower is shifted: as its leader's point is by the correction over it.
  auto shiftOf = [&](const Object* follower, Vec2& shift) {
    auto it = along_.find(follower);
    if (it == along_.end() || !alive(it->second.leader) || corr.empty()) return false;
    const Object* leader = it->second.leader;
    for (const Object* o = leader; o; o = o->parent()) {
      auto c = corr.find(o);
      if (c == corr.end()) continue;
      const Vec3 p = leader->position();
      const Affine& m = c->second;
      shift = {it->second.x ? m.a * p.x + m.c * p.y + m.tx - p.x : 0,
               it->second.y ? m.b * p.x + m.d * p.y + m.ty - p.y : 0};
      return true;
    }
    return false;
  };
  Camera* cam = mainCamera();
  if (cam) {
    list.clear = cam->background;
    Vec3 p = cam->object->position();
    list.cameraPos = {p.x, p.y};
    if (Vec2 shift; shiftOf(cam->object, shift)) list.cameraPos = list.cameraPos + shift;
    list.orthoSize = cam->orthographicSize;
    list.viewport = cam->viewport();
  }
  // Canvases are roots: only the roots are asked for one.
  std::vector<Object*> canvases;
  forEachRoot([&](Object* r) {
    if (r->activeInHierarchy() && r->get<Canvas>()) canvases.push_back(r);
    return true;
  });
  std::vector<DrawItem> items;
  std::vector<WorldKey> keys;
  items.reserve(drawItemsHint_);  // about as many as last time: no growing on the way
  keys.reserve(drawItemsHint_);
  auto add = [&](DrawItem&& d, const Object* o) {
    keys.push_back({d.sortingOrder, worldZ(o), d.order, uint32_t(items.size())});
    items.push_back(std::move(d));
  };
  // Every active object in tree order; an inactive one hides its subtree. `up` is the correction
  // of the nearest moving body (or follower) at or above it.
  std::deque<Affine> shifts;  // followers' corrections, alive (and in place) for the walk
  std::function<void(Object*, const Affine*)> gather = [&](Object* o, const Affine* up) {
    if (o->destroyed() || !o->activeSelf()) return;
    if (!corr.empty()) {
      if (auto c = corr.find(o); c != corr.end()) {
        up = &c->second;
      } else if (Vec2 shift; shiftOf(o, shift)) {
        Affine m;
        m.tx = shift.x;
        m.ty = shift.y;
        shifts.push_back(m);
        up = &shifts.back();
      }
    }
    if (!o->rectPart()) {  // interface elements are drawn with their canvas
      for (auto& c : o->components()) {
        const Drawable* dr = drawableOf(*c, Drawable::Layer::World);
        if (!dr) continue;
        DrawItem d;
        if (!dr->emit(d)) continue;
        fill(d, o, up);
        add(std::move(d), o);
      }
    }
    for (Object* ch : o->children()) gather(ch, up);
  };
  forEachRoot([&](Object* r) {
    gather(r, nullptr);
    return true;
  });
  drawItemsHint_ = items.size();
  std::stable_sort(keys.begin(), keys.end(), [](const WorldKey& x, const WorldKey& y) {
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    if (x.z != y.z) return x.z > y.z;  // farther first
    return x.order < y.order;
  });

  std::stable_sort(canvases.begin(), canvases.end(), [](Object* a, Object* b) {
    return drawnBefore(*a->get<Canvas>(), *b->get<Canvas>());
  });
  std::vector<DrawItem>* out = &list.ui;
  std::function<void(Object*)> walk = [&](Object* o) {
    if (!o->activeSelf() || o->destroyed()) return;
    if (o->rectPart()) {
      for (auto& c : o->components()) {
        const Drawable* dr = drawableOf(*c, Drawable::Layer::Interface);
        if (!dr) continue;
        DrawItem d;
        if (!dr->emit(d)) continue;
        fill(d, o, nullptr);
        out->push_back(std::move(d));
      }
    }
    for (Object* ch : o->children()) walk(ch);
  };
  // In-world canvases go in among the world's items, after those of their order or below.
  list.world.reserve(items.size());
  size_t next = 0;
  for (Object* cv : canvases) {
    const Canvas* c = cv->get<Canvas>();
    if (!c->inWorld) break;
    for (; next < keys.size() && keys[next].sortingOrder <= c->worldOrder; ++next)
      list.world.push_back(std::move(items[keys[next].index]));
    out = &list.world;
    walk(cv);
  }
  for (; next < keys.size(); ++next) list.world.push_back(std::move(items[keys[next].index]));
  out = &list.ui;
  for (Object* cv : canvases)
    if (!cv->get<Canvas>()->inWorld) walk(cv);
  ui_->drawNavigation(list.ui);  // the focus ring and the cursor, over everything
  return list;
}

}  // namespace kf
