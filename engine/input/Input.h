// What the player does this frame. Backends and play scripts push events;
// the engine applies them all at the start of the next frame, so the game
// sees one consistent state per frame however the events arrived.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace kf {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Tilt, Focus, Quit };
  Kind kind = Kind::PointerMove;
  int id = 0;       // touch id; 0 is the primary pointer (the mouse on a desktop)
  Vec2 pos;         // screen pixels, origin bottom left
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

  // ---- the primary pointer ----
  Vec2 pointer() const { return pointer_; }
  bool pointerPressed() const { return pressed_; }  // went down this frame
  bool pointerHeld() const { return held_; }
  bool pointerReleased() const { return released_; }  // went up this frame

  // ---- every finger, the primary pointer included as id 0 ----
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const;  // fingers down now

  // ---- keys ----
  bool keyPressed(const std::string& k) const;  // went down this frame
  bool keyHeld(const std::string& k) const;
  bool keyReleased(const std::string& k) const;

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
  Vec2 pointer_;
  bool pressed_ = false, held_ = false, released_ = false;
  std::vector<Touch> touches_;
  std::map<std::string, int> keys_;  // 1 held
  std::vector<std::string> keysDown_, keysUp_;
  Vec3 accel_{0, -1, 0};
  bool focused_ = true;
  bool quit_ = false;
};

}  // namespace kf
