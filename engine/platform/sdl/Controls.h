// The desktop's controls as the engine's input events: the mouse is touch 0,
// touchscreen fingers are touches 1.. (the input makes the first of them the
// primary pointer while no mouse button is held; SDL's mouse events made up
// from touches are dropped so no tap counts twice), and keyboard keys and
// gamepad buttons press the engine's named keys: "left", "right", "up",
// "space", "escape", "pause" that the on-screen controls answer to, and
// "down", "tab", "backtab", "enter", "accept", "cursor", "nav-up", "nav-down"
// that focus and the virtual cursor read (ui/Navigation.h).
//
//   keyboard  Left/A, Right/D, Up/W, Down/S; Space; Tab (Shift+Tab: "backtab");
//             Enter; C the cursor; Escape and the back key; P
//   gamepad   d-pad and left stick: the directions (the stick's up and down
//             are "nav-up"/"nav-down", so leaning it never jumps; the stick
//             also moves the cursor whole); A "accept"; X "enter"; Y the
//             cursor; LB/RB "backtab"/"tab"; B and Back "escape"; Start
//             "pause"; the right stick is the tilt (DeviceTricks)
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace kf {

// SDL reports the pointer in window coordinates, which on a high-DPI screen
// are not pixels; the engine wants drawable pixels with the origin at the
// bottom left. Correct for any window size, so also right after a resize or a
// switch to fullscreen.
Vec2 windowToScreen(Vec2 windowPt, Vec2 windowSize, Vec2 drawableSize);
// Touch positions come normalised to the window (0..1, origin top left).
Vec2 touchToScreen(Vec2 normalised, Vec2 drawableSize);

// The engine key a keyboard key presses, or null for none; Shift turns Tab into "backtab".
const char* gameKeyForScancode(SDL_Scancode sc, bool shift = false);
const char* gameKeyForButton(SDL_GameControllerButton b);

// Several physical keys press the same engine key (Left and A, the d-pad and
// the stick). The engine sees the key go down with the first and up with the
// last, so letting go of one of two held sources never drops the key.
class KeyMerger {
 public:
  void set(int source, const std::string& key, bool down, std::vector<InputEvent>& out);
  void releaseAll(std::vector<InputEvent>& out);

 private:
  std::map<std::string, std::set<int>> held_;
};

class Controls {
 public:
  ~Controls();
  // Turns one SDL event into engine input. True when the event was one of ours.
  bool handle(const SDL_Event& e, Vec2 windowSize, Vec2 drawableSize, std::vector<InputEvent>& out);
  // The window lost focus: nothing may stay held that the player can no
  // longer let go of.
  void releaseAll(std::vector<InputEvent>& out);
  // The right stick of any pad, -1..1 (x right, y up); drives the simulated tilt.
  Vec2 rightStick() const;

 private:
  // One axis of a pad's left stick: presses its two keys with a margin, so a resting thumb does
  // not chatter them.
  void stickAxis(int pad, int axis, float v, std::vector<InputEvent>& out);
  void stickVector(std::vector<InputEvent>& out);  // the moved stick, whole
  int touchId(SDL_FingerID f, bool create);

  KeyMerger keys_;
  std::map<SDL_FingerID, int> fingers_;  // SDL finger -> engine touch id
  std::map<int, Vec2> fingerPos_;
  bool mouseDown_ = false;
  Vec2 mousePos_;
  std::map<int, std::string> keyOf_;  // the engine key each held keyboard key pressed
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<std::pair<SDL_JoystickID, int>, int> stick_;  // (pad, axis): -1, 0 centre, 1
  std::map<SDL_JoystickID, Vec2> sticks_;                // each pad's left stick, y up
  Vec2 stickSent_;
};

}  // namespace kf
