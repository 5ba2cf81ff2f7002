/*
 * Announces the key, then watches platform every frame and moves fakeKey to kDropTo once the
 * platform's x passes -8.5.
 */
#include "story/room1/part5.h"

#include "story/roomDoor.h"

void part5::onEnable() {
  Inst();
  room1::caption(13);
  room1::music(0.4f);
}

void part5::update() {
  // fall makes the drop a single event, so fakeKey is not put back at kDropTo on every later
  // frame.
  if (fall || !kf::alive(platform) || !kf::alive(fakeKey)) return;
  if (platform->position().x <= kPlatformReach) return;
  fall = true;
  fakeKey->setPosition(kDropTo);
}

void part5::doTwo() {
  if (kf::alive(key2)) key2->setActive(false);
  if (!kf::alive(door)) return;
  if (auto* d = door->get<roomDoor>()) d->open();
}

KF_REGISTER(part5) {
  c.base<partCore>();
  c.field("fakeKey", &part5::fakeKey);
  c.field("platform", &part5::platform);
  c.field("key2", &part5::key2);
  c.field("door", &part5::door);
  c.field("fall", &part5::fall);
  c.op("doTwo", &part5::doTwo);
}
