/*
 * Events wait in a queue until beginFrame turns them into one frame's state: it clears the
 * one-frame flags and lists first, then replays the queue in order and empties it. The queries
 * only read that result. While a window is open, setPointerBlocked has to follow beginFrame in
 * each frame, because a new press makes the pointer visible to behaviours again.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace kf {

int Input::touchCount() const {
  int n = 0;
  for (auto& t : touches_)
    if (!t.ended) ++n;
  return n;
}

bool Input::keyPressed(const std::string& k) const {
  return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}
bool Input::keyHeld(const std::string& k) const {
  auto it = keys_.find(k);
  return it != keys_.end() && it->second;
}
bool Input::keyReleased(const std::string& k) const {
  return std::find(keysUp_.begin(), keysUp_.end(), k) != keysUp_.end();
}

void Input::setPointerBlocked(bool on) {
  blocked_ = on;
  // Say a press shown in frame 1 is still held when a window opens in frame 2: cut_ makes it read
  // as released once, and clearing seen_ hides the rest of that hold, even after the window
  // closes.
  if (!on || !seen_) return;
  // A press that began this frame was never shown; an older one is shown let go.
  cut_ = !pressed_ && (held_ || released_);
  seen_ = false;
}

std::vector<bool> Input::beginFrame() {
  std::vector<bool> focusChanges;
  // This reads last frame's flags, so it must come before they are cleared; a release stays
  // visible for the frame it happened in.
  if (released_ || !held_) seen_ = false;
  pressed_ = released_ = cut_ = false;
  keysDown_.clear();
  keysUp_.clear();
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](auto& t) { return t.ended; }),
                 touches_.end());
  for (auto& t : touches_) t.began = false;

  // Ended touches are passed over, so a finger that lifts and lands again within one frame gets a
  // second entry.
  auto touch = [&](int id) -> Touch* {
    for (auto& t : touches_)
      if (t.id == id && !t.ended) return &t;
    return nullptr;
  };

  for (auto& e : queue_) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown: {
        Touch* t = touch(e.id);
        if (!t) {
          touches_.push_back({e.id, e.pos, true, false});
        } else {
          t->pos = e.pos;
        }
        if (e.id == 0) mouse_ = e.pos;
        // The mouse takes the pointer even from a finger; a finger only a free one.
        if (e.id == 0 || e.id == primary_ || (!held_ && !t)) {
          primary_ = e.id;
          pointer_ = e.pos;
          if (!held_) {
            pressed_ = true;
            seen_ = true;  // until the engine says this frame's window hides it
          }
          held_ = true;
        }
        break;
      }
      case InputEvent::Kind::PointerMove:
        if (Touch* t = touch(e.id)) t->pos = e.pos;
        if (e.id == 0) mouse_ = e.pos;
        if (e.id == primary_ || (e.id == 0 && primary_ < 0)) pointer_ = e.pos;
        break;
      case InputEvent::Kind::PointerUp:
        if (Touch* t = touch(e.id)) {
          t->pos = e.pos;
          t->ended = true;
        }
        if (e.id == 0) mouse_ = e.pos;
        // A finger the mouse has displaced no longer matches primary_, so its lift leaves the hold
        // alone.
        if (e.id == primary_ || (e.id == 0 && primary_ < 0)) {
          pointer_ = e.pos;
          if (held_) released_ = true;
          held_ = false;
          primary_ = -1;
        }
        break;
      case InputEvent::Kind::KeyDown:
        if (!keys_[e.key]) keysDown_.push_back(e.key);
        keys_[e.key] = 1;
        break;
      case InputEvent::Kind::KeyUp:
        if (keys_[e.key]) keysUp_.push_back(e.key);
        keys_[e.key] = 0;
        break;
      case InputEvent::Kind::Tilt:
        accel_ = e.tilt;
        break;
      case InputEvent::Kind::Focus:
        if (focused_ != e.focused) {
          focused_ = e.focused;
          focusChanges.push_back(e.focused);
        }
        break;
      case InputEvent::Kind::Quit:
        quit_ = true;
        break;
      case InputEvent::Kind::Stick:
        stick_ = e.pos;
        break;
    }
  }
  queue_.clear();
  return focusChanges;
}

}  // namespace kf
