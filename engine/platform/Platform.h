// The seam between the engine and the machine. The engine runs headless with
// the default platform; the desktop frontend plugs in a window, a renderer,
// an audio device and real controls.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace kf {

class Engine;
class AudioDevice;
struct DrawList;

class Platform {
 public:
  virtual ~Platform() = default;
  // The drawable size in pixels.
  virtual Vec2 screenSize() const { return size_; }
  void setScreenSize(Vec2 s) { size_ = s; }
  // Reads the machine's events into the engine's input queue.
  virtual void pollEvents(Engine&) {}
  virtual void present(const DrawList&) {}
  // Saves the picture of `list` as a PNG; false when it cannot.
  virtual bool screenshot(const DrawList&, const std::string& /*path*/) { return false; }
  virtual AudioDevice* audio() { return nullptr; }
  virtual void setTargetFrameRate(int) {}
  // Runs the game's frames: `frame` once a frame until it returns false, then `done` once, whose
  // status is returned. Here a plain loop (each frame paced by its present); a platform whose
  // frames are called by someone else (a browser page's animation frames) may never return, and
  // ends the program itself after `done`.
  virtual int runFrames(std::function<bool()> frame, std::function<int()> done) {
    while (frame()) {
    }
    return done();
  }

 protected:
  Vec2 size_{1280, 720};
};

}  // namespace kf
