#include "app/GameHooks.h"
#include "engine/runtime/Engine.h"

// Weak, so the game's own installGameHooks replaces it when linked in.
__attribute__((weak)) void installGameHooks(kf::Engine& engine, GameHooks& hooks) {
  hooks.language = [&engine] { return engine.device.systemLanguage() == "ru" ? 1 : 0; };
}
