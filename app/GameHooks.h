// What the game tells the desktop frontend about itself. The game fills it
// in app/GameHooks.cpp; until it does, a default keeps the frontend whole.
#pragma once

#include <functional>

namespace kf {
class Engine;
}

struct GameHooks {
  // The language the game shows now, 0 English or 1 Russian: the desktop's
  // F1 help speaks it too.
  std::function<int()> language;
};

// Called once the build list is loaded, before the first scene.
void installGameHooks(kf::Engine& engine, GameHooks& hooks);
