// The picture of a frame: the world's sprites and texts through the main
// camera, sorted by sorting order, then depth (farther first), then creation;
// then every root canvas's images and texts in canvas order, over the world (a canvas set
// in the world goes in among the world's items by its order); last the keys' focus ring and
// virtual cursor.
#include <algorithm>
#include <functional>

#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

namespace kf {

namespace {
void fill(DrawItem& d, const Object* o) {
  Vec2 org = o->toWorld({0, 0});
  Vec2 ex = o->toWorld({1, 0});
  Vec2 ey = o->toWorld({0, 1});
  d.a = ex.x - org.x;
  d.b = ex.y - org.y;
  d.c = ey.x - org.x;
  d.d = ey.y - org.y;
  d.tx = org.x;
  d.ty = org.y;
  d.order = o->order;
}
}  // namespace

DrawList Engine::drawList() const {
  DrawList list;
  list.screen = screenSize();
  Camera* cam = mainCamera();
  if (cam) {
    list.clear = cam->background;
    Vec3 p = cam->object->position();
    list.cameraPos = {p.x, p.y};
    list.orthoSize = cam->orthographicSize;
    list.viewport = cam->viewport();
  }
  std::vector<std::pair<float, DrawItem>> world;
  std::vector<Object*> canvases;
  for (Object* o : allObjects()) {
    if (!o->activeInHierarchy()) continue;
    if (o->get<Canvas>() && !o->parent()) canvases.push_back(o);
    if (o->rect()) continue;  // interface elements are drawn with their canvas
    for (auto& c : o->components()) {
      if (!c->enabled) continue;
      if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get())) {
        if (sr->sprite.empty() && sr->color.a <= 0) continue;
        DrawItem d;
        d.kind = DrawItem::Kind::Sprite;
        fill(d, o);
        d.size = sr->size;
        d.pivot = sr->pivot;
        d.sprite = sr->sprite;
        d.color = sr->color;
        d.flipX = sr->flipX;
        d.flipY = sr->flipY;
        d.tiling = sr->tiling;
        d.sortingOrder = sr->sortingOrder;
        world.push_back({o->position().z, d});
      } else if (auto* tm = dynamic_cast<TextMesh*>(c.get())) {
        if (tm->text.empty()) continue;
        DrawItem d;
        d.kind = DrawItem::Kind::Text;
        fill(d, o);
        d.text = tm->text;
        d.color = tm->color;
        d.lineHeight = tm->lineHeight();
        d.fontPixels = float(tm->fontSize);
        d.align = tm->align;
        d.anchor = tm->anchor;
        d.bold = tm->bold;
        d.sortingOrder = tm->sortingOrder;
        world.push_back({o->position().z, d});
      }
    }
  }
  std::stable_sort(world.begin(), world.end(), [](const auto& x, const auto& y) {
    if (x.second.sortingOrder != y.second.sortingOrder)
      return x.second.sortingOrder < y.second.sortingOrder;
    if (x.first != y.first) return x.first > y.first;  // farther first
    return x.second.order < y.second.order;
  });

  std::stable_sort(canvases.begin(), canvases.end(), [](Object* a, Object* b) {
    return drawnBefore(*a->get<Canvas>(), *b->get<Canvas>());
  });
  std::vector<DrawItem>* out = &list.ui;
  std::function<void(Object*)> walk = [&](Object* o) {
    if (!o->activeSelf() || o->destroyed()) return;
    if (RectTransform* r = o->rect()) {
      Vec2 size = r->resolvedSize();
      for (auto& c : o->components()) {
        if (!c->enabled) continue;
        if (auto* img = dynamic_cast<UiImage*>(c.get())) {
          if (img->color.a <= 0) continue;
          DrawItem d;
          d.kind = DrawItem::Kind::UiImage;
          fill(d, o);
          d.size = size;
          d.pivot = r->pivot;
          d.sprite = img->sprite;
          d.color = img->color;
          if (auto* b = o->get<Button>()) {
            if (!b->interactable)
              d.color = d.color * b->disabledColor;
            else if (b->pressedBy > 0)
              d.color = d.color * b->pressedColor;
          }
          d.sliced = img->sliced;
          d.preserveAspect = img->preserveAspect;
          out->push_back(d);
        } else if (auto* t = dynamic_cast<UiText*>(c.get())) {
          if (t->text.empty()) continue;
          DrawItem d;
          d.kind = DrawItem::Kind::UiText;
          fill(d, o);
          d.size = size;
          d.pivot = r->pivot;
          d.text = t->text;
          d.color = t->color;
          d.lineHeight = t->fontSize * 1.15f;
          d.fontPixels = float(t->fontSize);
          d.align = t->align;
          d.anchor = t->anchor;
          d.wrap = t->wrap;
          d.bold = t->bold;
          out->push_back(d);
        }
      }
    }
    for (Object* ch : o->children()) walk(ch);
  };
  // In-world canvases go in among the world's items, after those of their order or below.
  size_t next = 0;
  for (Object* cv : canvases) {
    const Canvas* c = cv->get<Canvas>();
    if (!c->inWorld) break;
    for (; next < world.size() && world[next].second.sortingOrder <= c->worldOrder; ++next)
      list.world.push_back(world[next].second);
    out = &list.world;
    walk(cv);
  }
  for (; next < world.size(); ++next) list.world.push_back(world[next].second);
  out = &list.ui;
  for (Object* cv : canvases)
    if (!cv->get<Canvas>()->inWorld) walk(cv);
  ui_->drawNavigation(list.ui);  // the focus ring and the cursor, over everything
  return list;
}

}  // namespace kf
