/*
 * Keeps one slot per stage id in a process-wide array, which rooms fill and clear themselves and
 * the story reads by id. Lookups go through find(), and need() adds an error line when it comes
 * back empty.
 */
#include "story/Stage.h"

#include <array>
#include <string>

#include "core/GameState.h"
#include "engine/core/Log.h"

namespace {

struct Entry {
  Stage* stage = nullptr;
  const kf::Behaviour* owner = nullptr;
};

std::array<Entry, size_t(StageId::Count)> board;

// No bounds check: Count would index one past the end, so callers turn it away first.
Entry& at(StageId id) { return board[size_t(id)]; }

// A fresh process has no stage.
const GameStateReset kReset([] { board.fill(Entry{}); });

}  // namespace

const char* stageName(StageId id) {
  switch (id) {
    case StageId::Room4:
      return "room 4";
    case StageId::Room5:
      return "room 5";
    case StageId::House:
      return "the house";
    case StageId::Last:
      return "the last room";
    case StageId::Reset:
      return "the reset service";
    case StageId::Ride:
      return "the riding platform";
    case StageId::Count:
      break;
  }
  return "?";
}

namespace stages {

void add(StageId id, Stage* stage, const kf::Behaviour* owner) {
  if (id == StageId::Count) return;
  at(id) = Entry{stage, owner};
}

void remove(StageId id, const Stage* stage) {
  if (id == StageId::Count) return;
  // On a scene reload the new room registers before the old one withdraws; without this comparison
  // the old room's late call would empty the new room's slot.
  if (at(id).stage == stage) at(id) = Entry{};
}

Stage* find(StageId id) {
  if (id == StageId::Count) return nullptr;
  const Entry& e = at(id);
  // The slot itself stays filled until remove() or a later add(). A stage added without an owner
  // skips this test.
  if (e.owner && !kf::alive(e.owner)) return nullptr;
  return e.stage;
}

Stage* need(StageId id, int chapter) {
  if (Stage* s = find(id)) return s;
  kf::log::error("story chapter " + std::to_string(chapter) + ": " + stageName(id) +
                 " is not in this scene; its part of the chapter is left out");
  return nullptr;
}

}  // namespace stages
