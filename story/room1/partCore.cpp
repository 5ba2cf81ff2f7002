/*
 * Records which chapter object is live and gives the room 1 chapters short calls into the caption,
 * the hero, the pad and the music, so that they need no checks of their own.
 */
#include "story/room1/partCore.h"

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/room1/room1Scr.h"
#include "story/roomScr.h"

void partCore::Inst() {
  instance = this;
  // didProgress() uses this number as its index into parts and counts up from it, so id has to
  // match the object's place there.
  roomScr::progress = id;
}

void partCore::doOne() {}

void partCore::onDestroy() {
  // Another chapter object may have called Inst() since; its entry must survive this one's
  // destruction.
  if (instance == this) instance = nullptr;
}

namespace room1 {

void caption(int textId) {
  if (kf::alive(room1Scr::instance)) room1Scr::instance->setText(LocScr::getText(textId));
}

void captionLater(int textId, float seconds) {
  if (kf::alive(room1Scr::instance)) room1Scr::instance->setText(LocScr::getText(textId), seconds);
}

void heroGravity(float scale) {
  if (kf::alive(PlayerScr::instance) && kf::alive(PlayerScr::instance->body.rb))
    PlayerScr::instance->body.rb->setGravityScale(scale);
}

void padMode(int mode) {
  if (kf::alive(RoomUI::instance)) RoomUI::instance->setMode(mode);
}

void music(float volume) {
  if (kf::alive(roomScr::instance)) roomScr::instance->SetMusicVolume(volume, true);
}

}  // namespace room1

KF_REGISTER(partCore) {
  c.field("vec", &partCore::vec);
  c.field("id", &partCore::id);
  c.staticField("instance", &partCore::instance);
  c.op("Inst", &partCore::Inst);
  c.op("doOne", &partCore::doOne);
  c.op("refresh", &partCore::refresh);
  c.op("keySignal", &partCore::keySignal);
}
