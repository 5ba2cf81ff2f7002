/*
 * Turns a touch by a character into a carried key, and switches the key between lying free and
 * resting on a shelf. A collision hands the key to the hero or the girl, puts this object away and
 * then tells the rooms that react to it. The two mode operations set the take flag, the collider's
 * trigger state and the gravity together, so that these agree.
 */
#include "story/KeyScr.h"

#include "core/MyConst.h"
#include "localisation/LocScr.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/room1/partCore.h"
#include "story/room1/room1Scr.h"
#include "story/roomScr.h"

namespace {
constexpr int kRememberText = 91;
constexpr int kSharedKeyChapter = 23;
}  // namespace

kf::Rigidbody* KeyScr::body() const { return object->get<kf::Rigidbody>(); }

void KeyScr::start() {
  // Only gravity is adjusted here: a key laid out with isMass off hangs in place but can still be
  // taken while canTake holds.
  if (!isMass)
    if (kf::Rigidbody* rb = body()) rb->setGravityScale(0);
}

void KeyScr::onCollisionEnter(kf::Collider* other) {
  if (!canTake || !other || !kf::alive(other->object) || other->object->tag != "Player") return;
  if (other->object->name != "Girl") {
    if (kf::alive(PlayerScr::instance)) PlayerScr::instance->getKey();
  } else {
    girlScr* g = kf::alive(roomScr::instance) && kf::alive(roomScr::instance->girl)
                     ? roomScr::instance->girl
                     : girlScr::instance;
    if (kf::alive(g)) g->getKey();
  }
  object->setActive(false);
  if (roomScr::progress == kSharedKeyChapter) MyConst::isKeyOn23 = 1;
  if (is91 && kf::alive(room1Scr::instance))
    room1Scr::instance->setText(LocScr::getText(kRememberText));
  if (kf::alive(partCore::instance)) partCore::instance->keySignal();
}

void KeyScr::fullOn() {
  canTake = true;
  isMass = true;
  if (auto* box = object->get<kf::BoxCollider>()) box->setTrigger(false);
  if (kf::Rigidbody* rb = body()) rb->setGravityScale(1);
}

void KeyScr::onShelf() {
  canTake = false;
  isMass = false;
  if (auto* box = object->get<kf::BoxCollider>()) box->setTrigger(true);
  if (kf::Rigidbody* rb = body()) {
    rb->setGravityScale(0);
    // Without this a key shelved in mid-fall would keep drifting, since zero gravity does not stop
    // motion.
    rb->setVelocity({0, 0});
  }
}

KF_REGISTER(KeyScr) {
  c.field("canTake", &KeyScr::canTake);
  c.field("isMass", &KeyScr::isMass);
  c.field("is91", &KeyScr::is91);
  c.op("fullOn", &KeyScr::fullOn);
  c.op("onShelf", &KeyScr::onShelf);
}
