// Leaving the game. Where the focus is not a puzzle's, losing it holds every sound and opens the
// live scene's pause panel (the story's, a level's, the bonus world's); coming back lets the sound
// go on and leaves the panel open, for the player to resume. A puzzle that reads the focus itself
// (room 5's Home chapter, the house's date check) claims the change from its own onFocus: then
// nothing is paused and the puzzle works as if this did not exist.
//
// The engine calls focusChanged once in a frame whose input moved the focus, with where it ended,
// after every behaviour's onFocus (the program sets it as Engine::focusChanged): a claim made in
// onFocus is always seen, and focus lost and back within one frame (F7 and F8, the desktop's
// date keys, do that) pauses nothing.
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
