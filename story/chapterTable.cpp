// The chapter loader: reads the chapter's row of story/chapterTable.h and lays it out. The cells
// of a room are laid out by the stage the row names (story/Stage.h); a row whose room is not in
// the scene is laid out without them, after an error line that names the room and the chapter.
#include "story/chapterTable.h"

#include "core/Keys.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/room1/part5.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

namespace {

void hero(kf::Vec2 at, bool facesLeft) {
  PlayerScr* p = PlayerScr::instance;
  if (!p) return;
  p->Set(at.x, at.y);
  if (facesLeft) p->lookOnLeft();
}

void heroGravity(float g) {
  if (PlayerScr::instance && kf::alive(PlayerScr::instance->body.rb))
    PlayerScr::instance->body.rb->setGravityScale(g);
}

// Places the camera at once and leaves camVec alone.
void camera(float x, float y, float z) {
  if (roomCamera::instance) roomCamera::instance->tr->setPosition(kf::Vec3(x, y, z));
}

void padMode(int mode) {
  if (kf::alive(RoomUI::instance)) RoomUI::instance->setMode(mode);
}

}  // namespace

void roomScr::loadlLevel(int partId) {
  if (partId <= 16) writeKey(Keys::fire, 0);
  // The end of the story lays out its start again; the chapter itself moves on in the last room.
  if (partId == 35) {
    partId = 0;
    writeKey(Keys::fire, 0);
  }
  if (partId < 0 || partId > 35) return;
  layoutChapter(partId);
}

void roomScr::activateFloors(unsigned groups) {
  for (size_t i = 0; i < floors.size() && i < 32; ++i)
    if (groups & (1u << i)) activateFloor(i);
}

void roomScr::layoutChapter(int partId) {
  const chapters::ChapterRow* row = chapters::row(partId);
  if (!row) return;
  const chapters::ChapterRow& r = *row;
  const bool staged = r.stage != StageId::Count;
  // Asked for when needed: a group the row activates may be what wakes her.
  auto theGirl = [this] { return kf::alive(girl) ? girl : girlScr::instance; };

  activateFloors(r.floors);
  if (r.padMode >= 0) padMode(r.padMode);
  // A room under a group activated later in the row is not awake yet: only its Last cells run.
  if (Stage* s = staged ? stages::find(r.stage) : nullptr) s->layOut(partId, Stage::Cell::First);
  if (r.part >= 0 && size_t(r.part) < parts.size() && kf::alive(parts[size_t(r.part)])) {
    kf::Object* p = parts[size_t(r.part)];
    p->setActive(true);
    if (r.partOpens)
      if (auto* five = p->get<part5>()) five->doTwo();
  }
  hero(r.hero, r.heroFacesLeft);
  if (r.heroFloats) heroGravity(0);
  if (girlScr* g = r.girl ? theGirl() : nullptr) {
    g->object->setActive(true);
    g->Set(r.girlAt.x, r.girlAt.y);
    if (r.girlFacesLeft) g->lookOnLeft();
  }
  const float camY = r.camTopAtZero ? -0.5f * MyConst::SCR_H * MyConst::pY : r.camAt.y;
  switch (r.cam) {
    case chapters::Cam::Keep:
      break;
    case chapters::Cam::SetCam:
      SetCam(r.camAt.x, camY);
      break;
    case chapters::Cam::Place:
      camera(r.camAt.x, camY, -10);
      break;
    case chapters::Cam::Aim:
      camVec.x = r.camAt.x;
      camVec.y = camY;
      camera(r.camAt.x, camY, camVec.z);
      break;
    case chapters::Cam::AimOnly:
      camVec.x = r.camAt.x;
      camVec.y = camY;
      break;
  }
  activateFloors(r.floorsAfter);
  if (Stage* s = staged ? stages::need(r.stage, partId) : nullptr)
    s->layOut(partId, Stage::Cell::Last);
  // The key was picked up here and the menu's share page was opened since: she keeps it (the
  // house hides its own key in its cell).
  if (r.girlTakesKey && MyConst::isKeyOn23 == 2) {
    if (girlScr* g = theGirl()) g->getKey();
    MyConst::isKeyOn23 = 0;
  }
  if (r.unlockPad) RoomUI::block = false;
  if (r.music >= 0) SetMusicVolume(r.music, false);
}
