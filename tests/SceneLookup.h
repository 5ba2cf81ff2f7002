// Test fixtures find scene objects by path from the active scene's roots,
// active or not (the engine's own find sees only active objects).
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"

namespace testing_scene {

inline kf::Object* find(kf::Engine& engine, const std::string& path) {
  const auto slash = path.find('/');
  for (kf::Object* r : engine.activeScene()->roots) {
    if (r->name != path.substr(0, slash)) continue;
    kf::Object* o = slash == std::string::npos ? r : r->find(path.substr(slash + 1));
    if (o) return o;
  }
  return nullptr;
}

}  // namespace testing_scene
