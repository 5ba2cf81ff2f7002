// The chapter table: what the story scene looks like when a chapter starts. Each row activates
// the floor groups and chapter objects it needs (it never deactivates a group), places the hero,
// the girl from chapter 21 on, and the camera, and sets the early chapters' music. Rooms built
// apart from the director are reached by name and skipped while they are missing.
#include <cstddef>

#include "core/Keys.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "rooms/house/roomHscr.h"
#include "rooms/last/roomLscr.h"
#include "rooms/room4/room4scr.h"
#include "rooms/room4/superKeyScr.h"
#include "rooms/room5/room5scr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/room1/part5.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"

namespace {

// Where room 4's super key hangs until the light puzzle is solved (its place in the scene).
constexpr kf::Vec2 kKeyHome{-29, 13};

void hero(float x, float y, bool facesLeft = false) {
  PlayerScr* p = PlayerScr::instance;
  if (!p) return;
  p->Set(x, y);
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

void superKey(float x, float y) {
  if (superKeyScr* k = superKeyScr::instance) {
    k->Set(x, y);
    k->setVelocity({0, 0});
  }
}

roomHscr* house() { return kf::alive(roomHscr::instance) ? roomHscr::instance : nullptr; }

void houseNight() {
  if (roomHscr* h = house()) h->toNight();
}

// One of the house's objects, by its field.
void houseShow(kf::Object* roomHscr::*field, bool on) {
  roomHscr* h = house();
  if (h && kf::alive(h->*field)) (h->*field)->setActive(on);
}

void raiseLastDoor() {
  roomLscr* room = kf::alive(roomLscr::instance) ? roomLscr::instance : nullptr;
  kf::Object* door = room && kf::alive(room->lastDoor) ? room->lastDoor : nullptr;
  if (door) door->setLocalPosition(kf::Vec3(door->localPosition().x, 3, 7));
}

// Chapter 34 is steered under the gradient the last room shows when the hero floats into it.
void lastGradient() {
  roomLscr* room = kf::alive(roomLscr::instance) ? roomLscr::instance : nullptr;
  if (room && kf::alive(room->grad)) room->grad->setActive(true);
}

void padMode0() {
  if (kf::alive(RoomUI::instance)) RoomUI::instance->setMode(0);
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

void roomScr::layoutChapter(int partId) {
  auto part = [this](size_t i) -> kf::Object* {
    return i < parts.size() && kf::alive(parts[i]) ? parts[i] : nullptr;
  };
  auto girlAt = [this](float x, float y, bool facesLeft = false) {
    girlScr* g = kf::alive(girl) ? girl : girlScr::instance;
    if (!g) return;
    g->object->setActive(true);
    g->Set(x, y);
    if (facesLeft) g->lookOnLeft();
  };
  auto musicAt = [this](float v) { SetMusicVolume(v, false); };
  auto room4 = [] {
    if (room4scr::instance) room4scr::instance->doTwo();
  };
  auto houseCamera = [this] {
    camVec.x = 0;
    camVec.y = 0;
  };

  switch (partId) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      static const float kMusic[] = {0, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f};
      activateFloor(0);
      if (partId >= 2) activateFloor(4);
      kf::Object* p = part(partId == 5 ? 4 : size_t(partId));
      if (p) p->setActive(true);
      if (partId == 5 && p)
        if (auto* five = p->get<part5>()) five->doTwo();
      hero(0, 0);
      SetCam(0, 0);
      musicAt(kMusic[partId]);
      break;
    }
    case 6:
      activateFloor(0);
      activateFloor(4);
      camera(-32, 0, -10);
      hero(-26, 0.5f);
      activateFloor(1);
      // Laid out again before the light puzzle is solved: the shaft open, measured afresh, pad
      // free.
      if (room4scr* r = room4scr::instance) r->beginChapter6();
      musicAt(1);
      break;
    case 7:
      camera(-32, 10.5f, -10);
      hero(-34.5f, 8.8f);
      activateFloor(1);
      break;
    case 8:
      activateFloor(1);
      camera(-32, 10.5f, -10);
      hero(-34.5f, 8.8f);
      // The key's hanging place: a key lost in this chapter comes back with a restart.
      superKey(kKeyHome.x, kKeyHome.y);
      room4();
      RoomUI::block = false;
      break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: {
      struct Start {
        float hx, hy, kx, ky;
      };
      static const Start kStart[] = {{-18, 10, -18, 12}, {-11, 13, -9, 13}, {8, 10, 8, 12},
                                     {19, 9, 22, 9},     {40, 9, 42, 9},    {59, 9, 61, 9}};
      const Start& s = kStart[partId - 9];
      activateFloor(1);
      camera(-16, 10.5f, -10);
      hero(s.hx, s.hy);
      superKey(s.kx, s.ky);
      room4();
      break;
    }
    case 15:
    case 16:
    case 17:
    case 18:
      activateFloor(2);
      hero(partId == 18 ? 61 : 66, 19);
      camVec.x = roomCamera::kRoom5X;
      camVec.y = roomCamera::kRoom5Y;
      camera(roomCamera::kRoom5X, roomCamera::kRoom5Y, camVec.z);
      if (partId == 16 && kf::alive(room5scr::instance)) room5scr::instance->setText30();
      break;
    case 19:
      activateFloor(3);
      hero(-2.5f, -2);
      houseCamera();
      camera(0, 0, camVec.z);
      houseNight();
      break;
    case 20:
      activateFloor(3);
      hero(-2.5f, -2);
      houseCamera();
      houseNight();
      camera(0, 0, camVec.z);
      // She is back where she stood up, not wherever the scene keeps her: on the far side of the
      // step the chapter asks the two of them to cross.
      girlAt(roomHscr::kGirlUp.x, roomHscr::kGirlUp.y);
      break;
    case 21:
      activateFloor(3);
      houseNight();
      hero(20, -2);
      girlAt(18, -2);
      houseCamera();
      houseShow(&roomHscr::girlImage, false);
      break;
    case 22:
      activateFloor(3);
      houseShow(&roomHscr::h2, true);
      SetCam(51.5f, 0);
      hero(48, 0);
      girlAt(47, 0);
      houseShow(&roomHscr::girlImage, false);
      break;
    case 23:
      activateFloor(3);
      houseShow(&roomHscr::h3, true);
      SetCam(70, 0);
      hero(63, 1.5f);
      girlAt(63, -1);
      // The key was picked up here and the menu's share page was opened since: she keeps it.
      if (MyConst::isKeyOn23 == 2) {
        if (girlScr* g = kf::alive(girl) ? girl : girlScr::instance) g->getKey();
        houseShow(&roomHscr::keyOn23, false);
        MyConst::isKeyOn23 = 0;
      }
      break;
    case 24:
      activateFloor(3);
      houseShow(&roomHscr::h4, true);
      SetCam(97, 0);
      hero(92, -0.4f);
      girlAt(103, -0.4f, true);
      break;
    case 25:
      activateFloor(3);
      houseShow(&roomHscr::h5, true);
      // This section lies below the ground row: its top edge sits at y 0 on any screen.
      SetCam(120, -0.5f * MyConst::SCR_H * MyConst::pY);
      hero(114, -2.4f);
      girlAt(126, -2.4f, true);
      break;
    case 26:
      activateFloor(3);
      houseShow(&roomHscr::h6, true);
      SetCam(141, 0);
      hero(134, -1.6f);
      girlAt(136, -1.6f, true);
      break;
    case 27:
      activateFloor(4);
      hero(79.5f, -1.7f);
      girlAt(78.5f, -1.7f);
      SetCam(80, 0);
      break;
    case 28:
    case 29:
    case 30:
    case 31: {
      struct Start {
        float hx, hy, cx;
      };
      static const Start kStart[] = {
          {71, -1.6f, 64}, {55, 1.6f, 48}, {39, 2.3f, 32}, {23, -1.6f, 16}};
      const Start& s = kStart[partId - 28];
      activateFloor(4);
      hero(s.hx, s.hy, true);
      SetCam(s.cx, 0);
      break;
    }
    case 32:
    case 33:
    case 34:
      activateFloor(4);
      if (partId >= 33) padMode0();
      if (partId == 34)
        hero(7.5f, 0, true);
      else
        hero(16, -1.6f, true);
      if (partId >= 33) heroGravity(0);
      SetCam(partId == 34 ? 0 : 16, 0);
      raiseLastDoor();
      if (partId == 34) lastGradient();
      break;
    default:
      break;
  }
}
