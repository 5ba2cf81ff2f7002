// Keys and gamepads in place of a finger on the interface: a focus that goes from button to button,
// and a virtual cursor that is a finger. Both are parts of UiSystem (ui/Navigation.cpp); this
// header holds their state, the engine key names they read and the pure ordering rules.
//
// Focus. "tab" and "backtab" go through the buttons in reading order (wrapping round); the
// directions go to the nearest button that way; "enter", "space" and "accept" press the focused
// button as a finger would (down while held, up and a click on it when let go). Only buttons a
// finger could press now take focus: active, interactable, drawn, on screen, the topmost element
// at their centre (so under an open modal window only the window's own buttons). Focus shows only
// once such a key is used; any pointer press hides it again, so mouse and touch players never see
// it. When the focused button goes (its window closed), focus returns to the last one that can
// still take it, else to a button marked firstFocus (a page's main action), else to the first in
// reading order. The first key only shows where focus is, but for a press key on a firstFocus
// button: that presses it, as Enter presses a dialog's default button.
//
// The pad keeps its keys: a key a KeyControl answers to is the pad's, and while any KeyControl
// answers to a direction all directions are. That holds for a pad hidden for now too; only an
// open modal window that hides the pad gives its keys to focus. So in a level the arrows walk and
// Space jumps until a window opens, and in a scene with no pad (a menu) they move focus; Tab and
// Enter always work the focus. Buttons that answer to a direction, "space" or "accept" themselves
// are the pad and take no focus.
//
// Cursor. "cursor" shows or hides an on-screen cursor that is the primary pointer (touch 0), so
// whatever reads the pointer or a collider's pointer hooks sees a finger: the directions and the
// gamepad's stick move it, and "space", "enter" or "accept" held put the finger down where it
// is. While it shows, it takes those keys from the pad and from focus ("tab" hides it again). A
// press by a real pointer hides it, and it lets go of what it held.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace kf {

class Object;

// The engine keys that focus and the cursor read (the desktop's controls press them; scripts may
// too).
namespace navkey {
inline constexpr const char* kTab = "tab";
inline constexpr const char* kBackTab = "backtab";  // Shift+Tab
inline constexpr const char* kEnter = "enter";
inline constexpr const char* kAccept = "accept";  // a gamepad's A
inline constexpr const char* kCursor = "cursor";  // shows or hides the virtual cursor
inline constexpr const char* kLeft = "left";
inline constexpr const char* kRight = "right";
inline constexpr const char* kUp = "up";
inline constexpr const char* kDown = "down";
inline constexpr const char* kStickUp =
    "nav-up";  // a stick pushed up or down: focus and cursor only
inline constexpr const char* kStickDown = "nav-down";
inline constexpr const char* kSpace = "space";
}  // namespace navkey

// A direction key as a unit step (x right, y up), or 0 0 for any other key.
Vec2 navDirection(const std::string& key);
// Keys that press the focused button or put the cursor's finger down.
bool isPressKey(const std::string& key);

// A button focus may go to: its centre and size in screen pixels.
struct FocusTarget {
  Object* object = nullptr;
  Vec2 centre;
  Vec2 size;
};

// Indices of the targets in reading order: rows from the top of the screen down (targets whose
// centres lie within half the smaller height of each other share a row), each row left to right.
std::vector<size_t> readingOrder(const std::vector<FocusTarget>& targets);
// The target nearest `from` in direction `dir` (a unit step), other than `skip`: it must lie
// ahead, at least as far along the direction as across it, and distance across counts twice.
// -1 for none.
int nearestInDirection(const std::vector<FocusTarget>& targets, Vec2 from, Vec2 dir,
                       const Object* skip);

struct FocusState {
  Object* current = nullptr;
  bool shown = false;
  std::vector<Object*> recent;  // earlier focus, latest last, to come back to
  struct Held {
    std::string key;
    int touchId;
  };
  std::vector<Held> held;  // press keys holding the focused button down
};

struct CursorState {
  bool on = false;
  bool placed = false;  // has been shown once (it comes back where it was)
  Vec2 pos;             // screen pixels
  float movingFor = 0;  // seconds the keys have moved it without a pause (it speeds up)
  std::vector<std::string> fingerKeys;  // press keys holding the finger down
  bool down = false;                    // its finger is down (events pushed)
  int ownPresses = 0;                   // presses it pushed that the input has not applied yet
};

}  // namespace kf
