// What a frame of the running game shows, in screen pixels, for the layout rules: the on-screen
// controls (every visible button), the world's captions (every visible world text, measured with
// the game's own font) and any named object, each as the rectangle it covers on the screen, through
// the engine's own camera and interface maths. No pixels are drawn.
//
// The rules it checks on one frame:
//  - a caption on the screen is whole: none is cut by the edge of the shown world;
//  - no caption lies under a control;
//  - a goal (an object the puzzle needs seen, reached or tapped) that shows is whole and clear of
//    every control;
//  - no two controls cover each other.
#pragma once

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

namespace layout {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, origin bottom left
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // Overlap by more than `slack` pixels each way.
  bool overlaps(const Box& o, float slack = 1) const {
    return std::min(x1, o.x1) - std::max(x0, o.x0) > slack &&
           std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
  }
  bool inside(const Box& o, float slack = 1) const {
    return x0 >= o.x0 - slack && x1 <= o.x1 + slack && y0 >= o.y0 - slack && y1 <= o.y1 + slack;
  }
  void add(const Box& o) {
    if (o.empty()) return;
    if (empty()) {
      *this = o;
      return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
  }
  std::string str() const {
    std::ostringstream s;
    s << "[" << int(x0) << "," << int(y0) << " .. " << int(x1) << "," << int(y1) << "]";
    return s.str();
  }
};

// The path of an object from its root, "Room4/World/Caption9".
inline std::string pathOf(const kf::Object* o) {
  std::string p = o->name;
  for (const kf::Object* q = o->parent(); q; q = q->parent()) p = q->name + "/" + p;
  return p;
}

// A local rectangle (size and pivot) through an object's world map, as a box in the map's space.
inline Box mapped(const kf::Object* o, kf::Vec2 size, kf::Vec2 pivot, kf::Vec2 shift = {}) {
  const kf::Object::Affine m = o->worldMatrix();
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (float u : {0.0f, 1.0f})
    for (float v : {0.0f, 1.0f}) {
      const float x = (u - pivot.x) * size.x + shift.x, y = (v - pivot.y) * size.y + shift.y;
      const float wx = m.a * x + m.c * y + m.tx, wy = m.b * x + m.d * y + m.ty;
      b.x0 = std::min(b.x0, wx);
      b.y0 = std::min(b.y0, wy);
      b.x1 = std::max(b.x1, wx);
      b.y1 = std::max(b.y1, wy);
    }
  return b;
}

inline Box toScreen(const kf::Camera& cam, const Box& w) {
  const kf::Vec2 a = cam.worldToScreen({w.x0, w.y0}), b = cam.worldToScreen({w.x1, w.y1});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct Item {
  std::string what;  // the object's path, and the text for captions
  Box box;
};

class Probe {
 public:
  Probe() {
    if (TTF_WasInit() == 0) TTF_Init();
    cache_ = std::make_unique<kf::TextCache>(nullptr, kf::findFonts());
  }

  // The world's rectangle on the screen (the camera's viewport).
  Box view(const kf::Engine& e) const {
    const kf::Camera* cam = e.mainCamera();
    if (!cam) return {};
    const kf::Rect r = cam->viewport();
    return {r.x, r.y, r.x + r.w, r.y + r.h};
  }

  // Every visible control: an active button whose image shows.
  std::vector<Item> controls(const kf::Engine& e) const {
    std::vector<Item> out;
    e.forEachObject([&](kf::Object* o) {
      if (!o->activeInHierarchy()) return true;
      kf::Button* b = o->get<kf::Button>();
      kf::UiImage* img = o->get<kf::UiImage>();
      kf::RectTransform* r = o->rect();
      if (!b || !b->enabled || !img || !img->enabled || img->color.a < 0.05f || !r) return true;
      // A window's buttons (help, pause) are over everything while it is open.
      for (const kf::Object* q = o; q; q = q->parent())
        if (q->get<kf::Modal>()) return true;
      out.push_back({pathOf(o), mapped(o, r->resolvedSize(), r->pivot)});
      return true;
    });
    return out;
  }

  // Every visible world text, as the renderer lays it out.
  std::vector<Item> captions(const kf::Engine& e) const {
    std::vector<Item> out;
    const kf::Camera* cam = e.mainCamera();
    if (!cam) return out;
    e.forEachObject([&](kf::Object* o) {
      if (!o->activeInHierarchy() || o->rect()) return true;
      kf::TextMesh* tm = o->get<kf::TextMesh>();
      if (!tm || !tm->enabled || tm->text.empty() || tm->color.a < 0.05f) return true;
      const Box w = textBox(o, *tm);
      std::string said = tm->text;
      for (size_t i; (i = said.find('\n')) != std::string::npos;) said.replace(i, 1, " / ");
      if (!w.empty()) out.push_back({pathOf(o) + " \"" + said + "\"", toScreen(*cam, w)});
      return true;
    });
    return out;
  }

  // The screen box of an object and its active children's pictures and texts (empty when none
  // shows).
  Box objectBox(const kf::Engine& e, const kf::Object* o) const {
    Box b;
    const kf::Camera* cam = e.mainCamera();
    if (!cam || !o->activeInHierarchy()) return b;
    if (auto* sr = o->get<kf::SpriteRenderer>(); sr && sr->enabled && sr->color.a > 0.05f)
      b.add(toScreen(*cam, mapped(o, sr->size, sr->pivot)));
    if (auto* tm = o->get<kf::TextMesh>(); tm && tm->enabled && !tm->text.empty())
      b.add(toScreen(*cam, textBox(o, *tm)));
    for (const kf::Object* ch : o->children())
      if (ch->activeInHierarchy()) b.add(objectBox(e, ch));
    // An area without a picture (a door to walk into): its collider.
    if (auto* c = o->get<kf::BoxCollider>(); b.empty() && c && c->enabled)
      b.add(toScreen(*cam, mapped(o, c->size, {0.5f, 0.5f}, c->offset)));
    return b;
  }

  // The world box of a text: the block the font lays out, placed by its anchor.
  Box textBox(const kf::Object* o, const kf::TextMesh& tm) const {
    constexpr int kPt = 64;
    const kf::Raster* r = cache_->get(tm.text, kPt, tm.bold, tm.align, 0);
    if (!r) return {};
    const float k = tm.lineHeight() / kPt;
    const kf::Vec2 size{r->w * k, r->h * k};
    return mapped(o, size, tm.anchor);
  }

 private:
  std::unique_ptr<kf::TextCache> cache_;
};

// One frame's faults, "" when none. `goals` are objects the puzzle needs; `where` names the case.
inline std::string faults(const kf::Engine& e, const Probe& p,
                          const std::vector<const kf::Object*>& goals, const std::string& where,
                          bool checkGoals = true) {
  std::ostringstream s;
  const Box view = p.view(e);
  const std::vector<Item> controls = p.controls(e);
  for (const Item& c : p.captions(e)) {
    if (!c.box.overlaps(view, 0)) continue;
    if (!c.box.inside(view, 2))
      s << where << ": caption cut by the screen's edge: " << c.what << " " << c.box.str() << " in "
        << view.str() << "\n";
    for (const Item& k : controls)
      if (c.box.overlaps(k.box))
        s << where << ": caption under " << k.what << ": " << c.what << " " << c.box.str() << "\n";
  }
  if (checkGoals)
    for (const kf::Object* g : goals) {
      const Box b = p.objectBox(e, g);
      if (b.empty() || !b.overlaps(view, 0)) continue;
      if (!b.inside(view, 2))
        s << where << ": goal at the screen's edge: " << pathOf(g) << " " << b.str() << " in "
          << view.str() << "\n";
      for (const Item& k : controls)
        if (b.overlaps(k.box))
          s << where << ": goal under " << k.what << ": " << pathOf(g) << " " << b.str() << "\n";
    }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      if (controls[i].box.overlaps(controls[j].box, 2))
        s << where << ": controls cover each other: " << controls[i].what << " "
          << controls[i].box.str() << " and " << controls[j].what << " " << controls[j].box.str()
          << "\n";
  return s.str();
}

}  // namespace layout
