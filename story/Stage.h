// The rooms as the story director sees them. A room of the story scene is a stage: it implements
// this interface, takes over its own cells of the chapter table (the Other column of its
// chapters' rows) and answers the few calls the pad, the restart button, the camera and the
// girl make of it. The story names no room: it asks the stage board for a stage by its id.
//
// Registration: a room registers its live self in awake() and withdraws in onDestroy(), just as
// it sets its own `instance`. That was chosen over a static registrar or a list of rooms above
// the story because a stage is a scene object with scene state (its doors, its sections): only
// the live object can answer, the board is empty before any scene runs (so no order of static
// initialisation matters), a test registers a fixture stage of its own without any room, and a
// scene built without a room simply has no stage for it.
//
// A missing stage where the chapter table needs one is reported on the log's error stream
// (naming the stage and the chapter) and its cells are left out; the rest of the row is laid out.
// Calls for which a missing room is normal (the riding platform, the reset service) ask find().
#pragma once

#include "engine/core/Object.h"

// The stages the story knows. A new room gets an id here and a row column in the table.
enum class StageId {
  Room4,  // the upper corridor and its super key, chapters 6 to 14
  Room5,  // outdoors, chapters 15 to 18
  House,  // chapters 19 to 26
  Last,   // the last room, chapters 32 to 34
  Reset,  // the reset service: puts a chapter back before the restart lays it out
  Ride,   // the platform the girl rides on in the house
  Count
};

const char* stageName(StageId id);

class Stage {
 public:
  // Where in its row a stage's cells run: First after the row's floor groups (and its pad mode),
  // before the chapter object, the characters and the camera; Last after all of them.
  enum class Cell { First, Last };

  // Chapter 14's chase of the super key: the key the camera may follow, and how far room 4 has
  // got (0 waiting, 1 button down, 2 platform gone: the camera glides back to the hero, 3 back).
  struct KeyChase {
    kf::Object* key = nullptr;
    int step = 0;
  };

  virtual ~Stage() = default;

  // Its cell of `chapter`'s row.
  virtual void layOut(int /*chapter*/, Cell /*cell*/) {}
  // The director jumped the story to `chapter` (plus(prog)), outside the chapter table.
  virtual void jumpedTo(int /*chapter*/) {}
  virtual KeyChase chase() const { return {}; }
  // The camera is back on the hero after the chase.
  virtual void chaseOver() {}
  // The pad: all three of its buttons broke (chapter 32), or its secret sequence was played.
  virtual void padBroken() {}
  virtual void padSecret() {}
  // The restart button: puts the chapter back and lays it out again.
  virtual void restart() {}
  // The riding platform: it counts as ground for the girl now.
  virtual bool solid() const { return false; }

 protected:
  Stage() = default;
  Stage(const Stage&) = default;
  Stage& operator=(const Stage&) = default;
};

namespace stages {

// `owner` (optional) is the behaviour that carries the stage: a stage whose owner has been
// destroyed counts as missing even before its onDestroy has run. A second stage under an id
// replaces the first (a scene reload creates the new room before the old one is gone).
void add(StageId id, Stage* stage, const kf::Behaviour* owner = nullptr);
// Withdraws `stage` if it is the one registered under `id`.
void remove(StageId id, const Stage* stage);
// The stage, or null.
Stage* find(StageId id);
// The stage that `chapter` needs, or null after an error line naming both.
Stage* need(StageId id, int chapter);

}  // namespace stages
