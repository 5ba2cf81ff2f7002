// A scene owns its objects: every object it ever made, destroyed ones too, so
// a pointer to a destroyed object stays valid until the scene unloads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace kf {

class Scene {
 public:
  bool live = false;    // built and running (components added now get their hooks)
  std::string name;     // file or registered name
  int buildIndex = -1;  // -1 for a named scene
  std::vector<Object*> roots;
  std::vector<std::unique_ptr<Object>> owned;  // every object, destroyed ones too
  Object* create(const std::string& name, Object* parent = nullptr);
};

}  // namespace kf
