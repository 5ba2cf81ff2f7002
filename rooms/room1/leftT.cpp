/*
 * Ties an arrow piece to a button's world point until the first press, then lets drags carry it to
 * the pad. `ist` is the switch between the two: while it is true, update rewrites the position
 * each frame and onPointerDown still reacts; the press clears it for good, and from then on only
 * the drag handler moves the piece.
 */
#include "rooms/room1/leftT.h"

#include "core/Sound.h"
#include "engine/render/Render.h"
#include "rooms/room1/padSlot.h"
#include "story/RoomUI.h"
#include "story/room1/partCore.h"

namespace {
constexpr int kFoundText = 12;
}

void leftT::start() {
  vec2 = worldOfControl(resume);
  vec2.y += kStartLift;
  object->setPosition(vec2);
  fin = padSlot::where(&RoomUI::b_right);
}

// The panel slides while the game stands still, so this follows it frame by frame.
void leftT::update() {
  if (ist && kf::alive(resume)) object->setPosition(worldOfControl(resume));
}

void leftT::onPointerDown(const kf::PointerHit&) {
  if (!ist) return;
  if (firstTime) {
    firstTime = false;
    playIfSoundOn(aus);
  }
  if (auto* sr = object->get<kf::SpriteRenderer>()) sr->setEnabled(true);
  // Left true, this would let update pull the dragged piece back to the button.
  ist = false;
  room1::caption(kFoundText);
}

void leftT::onPointerDrag(const kf::PointerHit& hit) {
  const kf::Vec3 held(hit.world.x, hit.world.y + kLift, 0);
  vec = padSlot::onScreen(held, object);
  object->setPosition(vec);
  fin = padSlot::where(&RoomUI::b_right);
  padSlot::drop(object, held, fin, &RoomUI::b_right, ausBlop);
}

KF_REGISTER(leftT) {
  c.field("resume", &leftT::resume);
  c.field("fin", &leftT::fin);
  c.field("vec", &leftT::vec);
  c.field("vec2", &leftT::vec2);
  c.field("can", &leftT::can);
  c.field("ist", &leftT::ist);
  c.field("firstTime", &leftT::firstTime);
  c.field("aus", &leftT::aus);
  c.field("ausBlop", &leftT::ausBlop);
}
