// The picture of a frame: the world's sprites and texts through the main
// camera, sorted by sorting order, then depth (farther first), then creation;
// then every root canvas's images and texts in canvas order, over the world (a canvas set
// in the world goes in among the world's items by its order); last the keys' focus ring and
// virtual cursor.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

namespace kf {

namespace {
// The object's world map, asked once for the item.
void fill(DrawItem& d, const Object* o) {
  Object::Affine m = o->worldMatrix();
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
  Camera* cam = mainCamera();
  if (cam) {
    list.clear = cam->background;
    Vec3 p = cam->object->position();
    list.cameraPos = {p.x, p.y};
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
  // Every active object in tree order; an inactive one hides its subtree.
  std::function<void(Object*)> gather = [&](Object* o) {
    if (o->destroyed() || !o->activeSelf()) return;
    if (!o->rect()) {  // interface elements are drawn with their canvas
      for (auto& c : o->components()) {
        if (!c->enabled || c->isBehaviour()) continue;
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
          add(std::move(d), o);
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
          add(std::move(d), o);
        }
      }
    }
    for (Object* ch : o->children()) gather(ch);
  };
  forEachRoot([&](Object* r) {
    gather(r);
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
    if (RectTransform* r = o->rect()) {
      Vec2 size = r->resolvedSize();
      for (auto& c : o->components()) {
        if (!c->enabled || c->isBehaviour()) continue;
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
          out->push_back(std::move(d));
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
          out->push_back(std::move(d));
        }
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
