/*
 * Pointer events record the finger's screen point and start or end the hold; update lays the grip
 * over the body and, while held, steers the body by velocity.
 */
#include "bonus/taskalkaScr.h"

#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "levels/hero/lvlPlayerScr.h"

void taskalkaScr::follow() {
  if (kf::alive(tr)) {
    const kf::Vec3 p = tr->position();
    object->setPosition({p.x, p.y, -1});
    kf::Engine::get().drawAlong(object, tr);  // a window draws the grip on the hero as he is drawn
  }
}

void taskalkaScr::update() {
  follow();
  if (!flag || !kf::alive(tr) || !kf::alive(rb)) return;
  // Through the camera of this frame: the view may scroll under a finger that stays put.
  if (kf::Camera* cam = kf::Engine::get().mainCamera()) {
    const kf::Vec2 w = cam->screenToWorld(finger_);
    vec = {w.x, w.y, 0};
  }
  const kf::Vec3 p = tr->position();
  // The speed shrinks with the gap: at spd 7 a finger 2 units to the right gives 14 units a
  // second, at 1 unit 7.
  rb->setVelocity({spd * (vec.x - p.x), spd * (vec.y - p.y)});
}

// Gravity and myBlock stay as the press left them; bonusWorldScr::carrier gives the hero both back
// right after it turns the grip off.
void taskalkaScr::onDisable() { flag = false; }

void taskalkaScr::onPointerDown(const kf::PointerHit& hit) {
  finger_ = hit.screen;
  flag = true;
  if (kf::alive(rb)) rb->gravityScale = 0;
  if (kf::alive(lps)) lps->myBlock = true;
}

void taskalkaScr::onPointerDrag(const kf::PointerHit& hit) { finger_ = hit.screen; }

void taskalkaScr::onPointerUp(const kf::PointerHit&) {
  flag = false;
  if (kf::alive(lps)) lps->myBlock = false;
  if (kf::alive(rb)) {
    rb->setVelocity({0, 0});
    rb->gravityScale = 1;
  }
}

KF_REGISTER(taskalkaScr) {
  c.field("tr", &taskalkaScr::tr);
  c.field("rb", &taskalkaScr::rb);
  c.field("lps", &taskalkaScr::lps);
  c.field("vec", &taskalkaScr::vec);
  c.field("spd", &taskalkaScr::spd).within(0, 1000);
  c.field("flag", &taskalkaScr::flag);
}
