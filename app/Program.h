// The desktop program as a function, so that a test can run the very program
// a player starts and put its own events in SDL's queue before each frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/sdl/DeviceTricks.h"

namespace kf {
class Engine;
class Platform;
}  // namespace kf

struct ProgramHooks {
  // Before the window's events of frame `n` (0 first) are read; null in the game itself.
  std::function<void(kf::Engine&, long n)> beforeEvents;
  // The overlays' words (the F1 help): the desktop's when empty; a web page says its own.
  std::vector<kf::TrickTexts> trickTexts;
};

// The program in its three steps, for a platform that calls each frame itself (a browser page's
// animation frames) as well as for the desktop's loop.
class Program {
 public:
  explicit Program(const ProgramHooks& hooks = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  static constexpr int kFramesFollow = -1;
  // Everything before the first frame. kFramesFollow when the frames are to follow; else the run
  // is over (a check, a play script, an error) and this is its exit status.
  int start(int argc, char** argv);
  // One frame of the game; false once it is over (quit, or --frames played): finish() follows.
  bool frame();
  // What follows the last frame (the window's size kept, the recording closed); the exit status.
  int finish();
  // Once start() has returned kFramesFollow.
  kf::Platform& platform();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// Everything `main` does: start, the frames as the platform runs them, finish; returns the exit
// status.
int runProgram(int argc, char** argv, const ProgramHooks& hooks = {});
