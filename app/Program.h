// The desktop program as a function, so that a test can run the very program
// a player starts and put its own events in SDL's queue before each frame.
#pragma once

#include <functional>

namespace kf {
class Engine;
}

struct ProgramHooks {
  // Before the window's events of frame `n` (0 first) are read; null in the game itself.
  std::function<void(kf::Engine&, long n)> beforeEvents;
};

// Everything `main` does; returns the exit status.
int runProgram(int argc, char** argv, const ProgramHooks& hooks = {});
