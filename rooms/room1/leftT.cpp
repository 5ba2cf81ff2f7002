#include "rooms/room1/leftT.h"

#include "core/MyConst.h"
#include "engine/render/Render.h"
#include "rooms/room1/rightT.h"
#include "story/RoomUI.h"
#include "story/room1/partCore.h"
#include "story/roomScr.h"

namespace {
constexpr int kFoundText = 12;
}

void leftT::start() {
  vec2 = worldOfControl(resume);
  vec2.y += kStartLift;
  object->setPosition(vec2);
  if (kf::alive(RoomUI::instance)) fin = worldOfControl(RoomUI::instance->b_right);
}

// The panel slides while the game stands still, so this follows it frame by frame.
void leftT::update() {
  if (ist && kf::alive(resume)) object->setPosition(worldOfControl(resume));
}

void leftT::onPointerDown(const kf::PointerHit&) {
  if (!ist) return;
  if (firstTime) {
    firstTime = false;
    if (MyConst::sound == 1 && kf::alive(aus)) aus->play();
  }
  if (auto* sr = object->get<kf::SpriteRenderer>()) sr->setEnabled(true);
  ist = false;
  room1::caption(kFoundText);
}

void leftT::onPointerDrag(const kf::PointerHit& hit) {
  vec = kf::Vec3(hit.world.x, hit.world.y + kLift, 0);
  object->setPosition(vec);
  if (!MyConst::equal(vec, fin, kSnap)) return;
  object->setActive(false);
  if (kf::alive(RoomUI::instance) && kf::alive(RoomUI::instance->b_right))
    RoomUI::instance->b_right->setActive(true);
  if (kf::alive(roomScr::instance)) roomScr::instance->didProgress();
  if (MyConst::sound == 1 && kf::alive(ausBlop)) ausBlop->play();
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
