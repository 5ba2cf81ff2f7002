#include "rooms/room1/rightT.h"

#include "core/MyConst.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "story/RoomUI.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

kf::Vec3 worldOfControl(const kf::Object* control) {
  if (!kf::alive(control)) return {};
  kf::Camera* cam =
      kf::alive(roomCamera::instance) ? roomCamera::instance->object->get<kf::Camera>() : nullptr;
  if (!cam) cam = kf::Engine::get().mainCamera();
  if (!cam) return {};
  const kf::Vec3 px = control->position();
  const kf::Vec2 w = cam->screenToWorld(px.xy());
  return kf::Vec3(w.x, w.y, 0);
}

void rightT::start() {
  if (kf::alive(RoomUI::instance)) fin = worldOfControl(RoomUI::instance->b_left);
}

void rightT::fallNow() {
  fall = true;
  v = object->position();
}

void rightT::fixedUpdate() {
  if (!fall) return;
  if (v.y > kRest) {
    v.y -= kDrop;
    object->setPosition(v);
    return;
  }
  fall = false;
  v.y = kRest;
  object->setPosition(v);
  can = true;
}

void rightT::onPointerDown(const kf::PointerHit&) {
  if (!can || !ist) return;
  if (auto* box = object->get<kf::BoxCollider>()) box->setTrigger(true);
  if (auto* sr = object->get<kf::SpriteRenderer>()) sr->sortingOrder = kHeldOrder;
  ist = false;
}

void rightT::onPointerDrag(const kf::PointerHit& hit) {
  if (!can) return;
  const kf::Vec3 p(hit.world.x, hit.world.y + kLift, 0);
  object->setPosition(p);
  if (!MyConst::equal(p, fin, kSnap)) return;
  object->setActive(false);
  if (kf::alive(RoomUI::instance) && kf::alive(RoomUI::instance->b_left))
    RoomUI::instance->b_left->setActive(true);
  if (kf::alive(roomScr::instance)) roomScr::instance->didProgress();
  if (MyConst::sound == 1 && kf::alive(aus)) aus->play();
}

KF_REGISTER(rightT) {
  c.field("aus", &rightT::aus);
  c.field("fin", &rightT::fin);
  c.field("ist", &rightT::ist);
  c.field("fall", &rightT::fall);
  c.field("can", &rightT::can);
  c.field("v", &rightT::v);
  c.op("fallNow", &rightT::fallNow);
}
