// The chapter table as data: one row per chapter 0 to 34, read by the director's chapter loader
// (roomScr::loadlLevel, chapterTable.cpp). A row activates floor groups and chapter objects (never
// deactivating one), places the hero, the girl and the camera, and sets the music; the cells that
// belong to a room (the Other column: its doors, sections, keys) are the room's own, laid out by
// the stage the row names (story/Stage.h).
//
// A row is applied in the order of its fields: floor groups, pad mode, the stage's First cells,
// the chapter object, hero, girl, camera, the later floor groups, the stage's Last cells, the
// girl's key, the pad lock, music. Placing the hero, the girl and the camera only sets their
// transforms, so among the three the order never matters; what a group or a room's cell wakes
// does, hence the two floor columns and the two cells.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "engine/core/Math.h"
#include "story/Stage.h"
#include "story/roomCamera.h"

namespace chapters {

// How a row places the camera.
enum class Cam {
  Keep,     // not at all
  SetCam,   // the director's SetCam(x, y): camVec and the camera at (x, y, -10)
  Place,    // the camera at once at (x, y, -10); camVec left alone
  Aim,      // camVec x and y := (x, y); the camera at once at (x, y, camVec.z)
  AimOnly,  // camVec x and y := (x, y); the camera left where it is
};

struct ChapterRow {
  unsigned floors = 0;     // bit i: floors[i], activated first
  int padMode = -1;        // RoomUI::setMode before the rest; -1 none
  int part = -1;           // parts[part] activated; -1 none
  bool partOpens = false;  // then its part5::doTwo (the door opens)
  kf::Vec2 hero;
  bool heroFacesLeft = false;
  bool heroFloats = false;  // his gravity scale := 0
  bool girl = false;        // her object activated and placed
  kf::Vec2 girlAt;
  bool girlFacesLeft = false;
  Cam cam = Cam::Keep;
  kf::Vec2 camAt;
  bool camTopAtZero = false;       // camAt.y replaced: the top of the screen at y 0
  unsigned floorsAfter = 0;        // activated after the characters and the camera
  StageId stage = StageId::Count;  // the room whose cells the row has; Count none
  bool girlTakesKey = false;       // she takes the key if the menu's share page was opened since
  bool unlockPad = false;          // RoomUI::block := false
  float music = -1;                // the music volume; -1 left as it is
};

constexpr unsigned groups(std::initializer_list<int> gs) {
  unsigned m = 0;
  for (int g : gs) m |= 1u << g;
  return m;
}

constexpr int kCount = 35;  // chapters 0 to 34; 35 lays out chapter 0

// Rows of one room that differ only in a few numbers are written once by these.
constexpr ChapterRow firstRoom(int part, unsigned floors, float music) {
  return {.floors = floors,
          .part = part,
          .hero = {0, 0},
          .cam = Cam::SetCam,
          .camAt = {0, 0},
          .music = music};
}
constexpr ChapterRow corridor(kf::Vec2 hero) {
  return {.floors = groups({1}),
          .hero = hero,
          .cam = Cam::Place,
          .camAt = {-16, 10.5f},
          .stage = StageId::Room4};
}
constexpr ChapterRow room5(float heroX, StageId stage = StageId::Count) {
  return {.floors = groups({2}),
          .hero = {heroX, 19},
          .cam = Cam::Aim,
          .camAt = {roomCamera::kRoom5X, roomCamera::kRoom5Y},
          .stage = stage};
}
constexpr ChapterRow house(kf::Vec2 hero, kf::Vec2 girl, bool girlFacesLeft, kf::Vec2 cam) {
  return {.floors = groups({3}),
          .hero = hero,
          .girl = true,
          .girlAt = girl,
          .girlFacesLeft = girlFacesLeft,
          .cam = Cam::SetCam,
          .camAt = cam,
          .stage = StageId::House};
}
constexpr ChapterRow wayBack(kf::Vec2 hero, float camX) {
  return {.floors = groups({4}),
          .hero = hero,
          .heroFacesLeft = true,
          .cam = Cam::SetCam,
          .camAt = {camX, 0}};
}
constexpr ChapterRow lastRoom(int padMode, kf::Vec2 hero, bool floats, float camX) {
  return {.floors = groups({4}),
          .padMode = padMode,
          .hero = hero,
          .heroFacesLeft = true,
          .heroFloats = floats,
          .cam = Cam::SetCam,
          .camAt = {camX, 0},
          .stage = StageId::Last};
}

inline constexpr std::array<ChapterRow, kCount> kRows = [] {
  std::array<ChapterRow, kCount> t{};
  const unsigned g0 = groups({0}), g04 = groups({0, 4});
  t[0] = firstRoom(0, g0, 0);
  t[1] = firstRoom(1, g0, 0.1f);
  t[2] = firstRoom(2, g04, 0.2f);
  t[3] = firstRoom(3, g04, 0.3f);
  t[4] = firstRoom(4, g04, 0.5f);
  t[5] = firstRoom(4, g04, 0.7f);
  t[5].partOpens = true;
  // Room 4 lays chapter 6 out again before the light puzzle is solved: the shaft open, the
  // light measured afresh, the pad free.
  t[6] = {.floors = g04,
          .hero = {-26, 0.5f},
          .cam = Cam::Place,
          .camAt = {-32, 0},
          .floorsAfter = groups({1}),
          .stage = StageId::Room4,
          .music = 1};
  t[7] = {
      .hero = {-34.5f, 8.8f}, .cam = Cam::Place, .camAt = {-32, 10.5f}, .floorsAfter = groups({1})};
  t[8] = corridor({-34.5f, 8.8f});
  t[8].camAt = {-32, 10.5f};
  t[8].unlockPad = true;
  t[9] = corridor({-18, 10});
  t[10] = corridor({-11, 13});
  t[11] = corridor({8, 10});
  t[12] = corridor({19, 9});
  t[13] = corridor({40, 9});
  t[14] = corridor({59, 9});
  t[15] = room5(66);
  t[16] = room5(66, StageId::Room5);
  t[17] = room5(66);
  t[18] = room5(61);
  t[19] = {.floors = groups({3}),
           .hero = {-2.5f, -2},
           .cam = Cam::Aim,
           .camAt = {0, 0},
           .stage = StageId::House};
  // She is back where she stood up, not wherever the scene keeps her: on the far side of the
  // step the chapter asks the two of them to cross.
  t[20] = t[19];
  t[20].girl = true;
  t[20].girlAt = {4.12f, -2.15f};
  t[21] = house({20, -2}, {18, -2}, false, {0, 0});
  t[21].cam = Cam::AimOnly;
  t[22] = house({48, 0}, {47, 0}, false, {51.5f, 0});
  t[23] = house({63, 1.5f}, {63, -1}, false, {70, 0});
  t[23].girlTakesKey = true;
  t[24] = house({92, -0.4f}, {103, -0.4f}, true, {97, 0});
  // This section lies below the ground row: its top edge sits at y 0 on any screen.
  t[25] = house({114, -2.4f}, {126, -2.4f}, true, {120, 0});
  t[25].camTopAtZero = true;
  t[26] = house({134, -1.6f}, {136, -1.6f}, true, {141, 0});
  t[27] = {.floors = groups({4}),
           .hero = {79.5f, -1.7f},
           .girl = true,
           .girlAt = {78.5f, -1.7f},
           .cam = Cam::SetCam,
           .camAt = {80, 0}};
  t[28] = wayBack({71, -1.6f}, 64);
  t[29] = wayBack({55, 1.6f}, 48);
  t[30] = wayBack({39, 2.3f}, 32);
  t[31] = wayBack({23, -1.6f}, 16);
  t[32] = lastRoom(-1, {16, -1.6f}, false, 16);
  t[33] = lastRoom(0, {16, -1.6f}, true, 16);
  t[34] = lastRoom(0, {7.5f, 0}, true, 0);
  return t;
}();

// Chapter `c`'s row; null outside 0 to 34.
constexpr const ChapterRow* row(int c) {
  return c >= 0 && c < kCount ? &kRows[size_t(c)] : nullptr;
}

}  // namespace chapters
