#include "levels/puzzles/platno.h"

#include "core/SceneRefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

void platno::awake() {
  if (!props::needs(*this, "go", go, "the canvas has no tiles")) return;
  kf::Engine& e = kf::Engine::get();
  const float s = go->localScale().x;
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) {
      kf::Object* t = e.instantiate(go, kf::Vec3(s * float(i - w / 2), s * float(j - h / 2), 0));
      t->setRotation(0);
      t->setActive(true);  // the tile may be kept switched off in the scene as a pattern
    }
}

void platno::update() {
  // A finger's over goes only to what it pressed; a finger sliding on wipes every tile it
  // crosses, as the mouse does.
  kf::Engine& e = kf::Engine::get();
  const kf::Camera* cam = e.mainCamera();
  if (!cam) return;
  for (const kf::Touch& t : e.input.touches()) {
    if (t.id == 0) continue;  // the mouse hovers on its own
    for (kf::Collider* c : e.physics().overlapPoint(cam->screenToWorld(t.pos)))
      if (kf::alive(c->object) && c->object->get<platnoStuff>()) c->object->setActive(false);
  }
}

void platnoStuff::onPointerDown(const kf::PointerHit&) { object->setActive(false); }

void platnoStuff::onPointerOver(const kf::PointerHit&) { object->setActive(false); }

KF_REGISTER(platno) {
  c.field("go", &platno::go);
  c.field("w", &platno::w).within(0, platno::kMaxSide);
  c.field("h", &platno::h).within(0, platno::kMaxSide);
}

KF_REGISTER(platnoStuff) {}
