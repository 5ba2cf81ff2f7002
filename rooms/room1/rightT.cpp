/*
 * Moves the piece through waiting, falling and draggable. fallNow starts the fall, fixedUpdate
 * lowers `v` and on landing sets `can`, which the pointer handlers wait for. The first press then
 * makes the box a trigger, and drags hand the piece to padSlot.
 */
#include "rooms/room1/rightT.h"

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "rooms/room1/padSlot.h"
#include "story/RoomUI.h"

void rightT::start() { fin = padSlot::where(&RoomUI::b_left); }

void rightT::fallNow() {
  fall = true;
  // Read here and not in start, because shaker lowers the piece before it falls.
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
  // The last step can overshoot by less than kDrop (1.50 becomes 1.44), so the height is set
  // exactly.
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
  const kf::Vec3 held(hit.world.x, hit.world.y + kLift, 0);
  object->setPosition(padSlot::onScreen(held, object));
  fin = padSlot::where(&RoomUI::b_left);
  padSlot::drop(object, held, fin, &RoomUI::b_left, aus);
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
