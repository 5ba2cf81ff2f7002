// Level 5, the flower hunt. Three flowers grow in the level and a fourth on a page of the menu;
// each found one is remembered in MyConst's flag5_* for as long as the game runs, so the fourth
// may be picked on another screen while level 5 is the level last started (playingLevel), and a
// found flower stays hidden when the player comes back. Once all four are found the watcher shows
// the goal girl; leaving the finished level clears the hunt for a replay.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

class worldScr;

namespace level5 {
constexpr int kLevel = 5;
bool& flag(int id);  // flag5_1 .. flag5_4; a dummy for any other id
bool allFound();     // all four flags
void clearAll();     // the four flags back to false
}  // namespace level5

// A flower in the level, pressed with a finger. An id outside 1 to 3 sets no flag but the flower
// is still picked.
class touchLevel5 : public kf::Behaviour {
 public:
  int id = 0;
  kf::AudioSource* aus = nullptr;  // its sound; on another object, as the flower hides itself

  void start() override;
  void onPointerDown(const kf::PointerHit& hit) override;
};

// The flower on an interface page (its position is in screen pixels). A press counts within 5 %
// of the screen's width from its centre.
class touchLevel5v2 : public kf::Behaviour {
 public:
  kf::AudioSource* ast = nullptr;

  static constexpr float kReach = 0.05f;  // of the screen's width

  void start() override;
  void update() override;
};

// Shows the goal girl once every flower is found. The director is looked up when the level
// starts, not when the scene is being taken down (by then "_Scriptor" may be gone already).
class level5scr : public kf::Behaviour {
 public:
  kf::Object* girl = nullptr;  // inactive in the scene until revealed
  worldScr* ws = nullptr;      // the level director, found on the first frame

  void start() override;
  void update() override;
  void onDestroy() override;
};
