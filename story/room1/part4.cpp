/*
 * Sets up chapter 3 with two timed captions, the right button hidden and the music at 0.3.
 */
#include "story/room1/part4.h"

#include "story/RoomUI.h"

void part4::onEnable() {
  Inst();
  room1::caption(10);
  room1::captionLater(11, 2.2f);
  if (kf::alive(RoomUI::instance) && kf::alive(RoomUI::instance->b_right))
    RoomUI::instance->b_right->setActive(false);
  room1::music(0.3f);
}

KF_REGISTER(part4) { c.base<partCore>(); }
