// The story's reset service: puts a room back the way it started when the hero dies on a deadly
// shape that names a reset case, when the player presses restart, and when the last room comes
// back late in the story. A restart always ends with the director laying the chapter out again;
// this adds what the layout does not cover: moved props, keys that changed hands, opened doors.
//
// `objs` is a scene value of at least kObjs entries whose roles are fixed by index (below). A
// shorter list is refused when the scene loads; an entry that is missing or gone at run time is
// logged and left alone, never read past the list.
//
// The rooms are reached through their `instance` and skipped while missing. On the story's stage
// (StageId::Reset) it answers the restart button.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "story/Stage.h"

class refreshScr : public kf::Behaviour, public Stage {
 public:
  // Roles of the `objs` entries.
  enum Entry : size_t {
    kHouseBody = 0,   // chapter 21: a movable body of the house
    kDoor23 = 1,      // chapter 23: the key door (roomDoor)
    kDoor26 = 2,      // chapter 26: the key door (roomDoor)
    kSection26 = 3,   // chapter 26: shown again
    kLastBody = 4,    // the last room: a body put back at (167.5, -2)
    kLastMark = 5,    // the last room: put back at (167.5, -2.3)
    kMoved24 = 6,     // chapter 24: entries 6 to 9, the four movable objects
    kLastThing = 10,  // the last room: put back at (157, 1)
    kObjs = 11
  };
  static constexpr size_t kMovedCount = 4;

  std::vector<kf::Object*> objs;
  std::vector<kf::Vec3> vect = std::vector<kf::Vec3>(kMovedCount);  // start of entries 6 to 9

  static inline refreshScr* instance = nullptr;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void restart() override { refresh(); }

  // The death reset: case `id` of the shape that killed the hero, `vec` its respawn point.
  void refresh(int id, kf::Vec2 vec);
  // The restart button: the current chapter put back and laid out again.
  void refresh();
  // The last room's prop reset; only prog 1 does anything.
  void refresh(int prog);

 private:
  void propReset();
  // Entry `i`, or null after a log line naming it and what goes without it.
  kf::Object* entry(size_t i, const char* forWhat);
};
