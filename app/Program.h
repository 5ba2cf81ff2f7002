// The desktop program as a function, so that a test can run the very program
// a player starts and put its own events in SDL's queue before each frame.
#pragma once

#include <functional>
#include <vector>

#include "engine/platform/sdl/DeviceTricks.h"

namespace kf {
class Engine;
}

struct ProgramHooks {
  // Before the window's events of frame `n` (0 first) are read; null in the game itself.
  std::function<void(kf::Engine&, long n)> beforeEvents;
  // The overlays' words (the F1 help): the desktop's when empty; a web page says its own.
  std::vector<kf::TrickTexts> trickTexts;
};

// Everything `main` does; returns the exit status.
int runProgram(int argc, char** argv, const ProgramHooks& hooks = {});
