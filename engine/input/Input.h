// What the player does this frame. Backends and play scripts push events;
// the engine applies them all at the start of the next frame, so the game
// sees one consistent state per frame however the events arrived.
//
// The primary pointer is the mouse (touch id 0) or, while no mouse button is
// held, the first finger down (ids 1..) until it lifts, as on a phone: a
// second finger never moves it, and once the first lifts the next finger to
// go down takes it, not one already down.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace kf {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Tilt, Focus, Quit, Stick };
  Kind kind = Kind::PointerMove;
  int id = 0;       // touch id; 0 the mouse (a play script's pointer), 1.. the fingers
  Vec2 pos;         // screen pixels, origin bottom left; Stick: the stick, -1..1 (x right, y up)
  std::string key;  // "escape", "left", "right", "up", "space", "home", ...
  Vec3 tilt;        // acceleration in g
  bool focused = true;
};

struct Touch {
  int id = 0;
  Vec2 pos;
  bool began = false;  // went down this frame
  bool ended = false;  // went up this frame (still listed for that frame)
};

class Input {
 public:
  void push(const InputEvent& e) { queue_.push_back(e); }
  // The events the next frame will apply, in order (a recorder writes them down).
  const std::vector<InputEvent>& pending() const { return queue_; }

  // ---- the primary pointer, as behaviours see it ----
  // While a modal window is open the pointer reads as up: a press made under the window is never
  // seen, and one that was held when the window opened reads as let go in that frame.
  Vec2 pointer() const { return pointer_; }
  bool pointerPressed() const { return pressed_ && seen_; }  // went down this frame
  bool pointerHeld() const { return held_ && seen_; }
  bool pointerReleased() const { return (released_ && seen_) || cut_; }  // went up this frame

  // ---- the primary pointer itself (the engine's collider hooks and play scripts) ----
  bool rawPressed() const { return pressed_; }
  bool rawHeld() const { return held_; }
  bool rawReleased() const { return released_; }
  // Engine: whether a modal window takes the pointer now (see Modal in ui/Ui.h).
  void setPointerBlocked(bool on);
  bool pointerBlocked() const { return blocked_; }

  // Where the mouse is, pressed or not: what the engine hovers with. Fingers never move it.
  Vec2 mouse() const { return mouse_; }

  // ---- every finger, the mouse included as id 0 while its button is down ----
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const;  // fingers down now

  // ---- keys ----
  bool keyPressed(const std::string& k) const;  // went down this frame
  bool keyHeld(const std::string& k) const;
  bool keyReleased(const std::string& k) const;

  // A gamepad's left stick, -1..1 (x right, y up), past its dead zone; 0 0 at rest. It also
  // presses keys; the virtual cursor reads it whole.
  Vec2 stick() const { return stick_; }

  Vec3 acceleration() const { return accel_; }
  bool focused() const { return focused_; }
  bool quitRequested() const { return quit_; }

  // Engine: applies the queued events. Returns focus changes in order.
  std::vector<bool> beginFrame();
  // Key presses by the engine's own controls (the pad) read this.
  const std::vector<std::string>& keysDownThisFrame() const { return keysDown_; }
  const std::vector<std::string>& keysUpThisFrame() const { return keysUp_; }

 private:
  std::vector<InputEvent> queue_;
  Vec2 pointer_, mouse_;
  int primary_ = -1;  // the touch that holds the primary pointer: 0 the mouse, -1 none
  bool pressed_ = false, held_ = false, released_ = false;
  bool blocked_ = false;
  bool seen_ = false;  // behaviours see the current (or just ended) press
  bool cut_ = false;   // a seen press was cut by a modal window this frame
  std::vector<Touch> touches_;
  std::map<std::string, int> keys_;  // 1 held
  std::vector<std::string> keysDown_, keysUp_;
  Vec2 stick_;
  Vec3 accel_{0, -1, 0};
  bool focused_ = true;
  bool quit_ = false;
};

}  // namespace kf
