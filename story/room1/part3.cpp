/*
 * Sets up chapter 2: caption 6 gives way to 7 after 2.2 seconds, just after RoomUI's giveUp and
 * setMode1.
 */
#include "story/room1/part3.h"

#include "story/RoomUI.h"

void part3::onEnable() {
  Inst();
  room1::padMode(0);
  room1::caption(6);
  room1::captionLater(7, 2.2f);
  if (kf::alive(RoomUI::instance)) {
    RoomUI::instance->invoke("giveUp", 2);
    RoomUI::instance->invoke("setMode1", 2);
  }
  room1::music(0.15f);
}

KF_REGISTER(part3) { c.base<partCore>(); }
