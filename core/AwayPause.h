// Leaving the game. Where the focus is not a puzzle's, losing it holds every sound and opens the
// live scene's pause panel (the story's, a level's, the bonus world's); coming back lets the sound
// go on and leaves the panel open, for the player to resume. A puzzle that reads the focus itself
// (room 5's Home chapter, the house's date check) claims the change from its own onFocus: then
// nothing is paused and the puzzle works as if this did not exist.
//
// The engine calls focusChanged after every behaviour's onFocus of the change (the program sets
// it as Engine::focusChanged), so a claim made in onFocus is always seen.
#pragma once

#include <functional>

#include "engine/core/Object.h"

class AwayPause {
 public:
  static void focusChanged(bool focused);
  // From a puzzle's onFocus: this change is the puzzle's move, not the player leaving.
  static void claim() { claimed_ = true; }
  // The live scene's pause panel: `open` opens it (doing nothing when a window is open already).
  static void setPanel(const kf::Behaviour* owner, std::function<void()> open);
  static void clearPanel(const kf::Behaviour* owner);

 private:
  static inline bool claimed_ = false;
  static inline const kf::Behaviour* owner_ = nullptr;
  static inline std::function<void()> open_;
};
