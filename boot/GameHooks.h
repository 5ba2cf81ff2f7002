// What the game tells the desktop frontend about itself, and what it sets on the engine: the
// frontend (app/) calls installGameHooks once, and the game fills both in. The boot floor is the
// one that knows the whole game (the story, the levels, the settings), so the frontend above it
// knows the game only through this.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kf {
class Engine;
}

struct GameHooks {
  // The language the game shows now, 0 English or 1 Russian: the desktop's
  // F1 help speaks it too.
  std::function<int()> language;
  // Run once before the first scene, whichever it is: the game's settings
  // and language must hold even in a scene the menu never led to.
  std::function<void()> boot;
  // The game's own checks for --check-content, beyond what the scene files say: one line per
  // fault.
  std::function<std::vector<std::string>()> checkContent;
  // What a recording checks every few seconds beside the frame and the scene, as play-script
  // values (`@PlayerScr.x`): a replay that drifts fails at the first check that differs.
  std::vector<std::string> recordChecks;
};

// Called once the build list is loaded, before the first scene.
void installGameHooks(kf::Engine& engine, GameHooks& hooks);
