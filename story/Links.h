// Links to behaviours that live in other rooms of the story scene. The director and the chapter
// table reach them by their registered class, field and operation names, so a room that is not in
// the scene (yet) is simply skipped, as every missing optional link is.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace links {

// The live behaviour of class `cls`: the first active one, else any one that has been created.
kf::Behaviour* find(const std::string& cls);

// A reflected field of `c` (the class's static of that name when there is one).
kf::Object* objectField(kf::Component* c, const std::string& field);
bool numberField(kf::Component* c, const std::string& field, double& out);
bool setField(kf::Component* c, const std::string& field, const kf::Value& v);
// A static of class `cls`, whether or not one of its behaviours is alive.
bool setStatic(const std::string& cls, const std::string& field, const kf::Value& v);

// Calls `op` of the live behaviour of `cls`; false when there is none or it has no such op.
bool call(const std::string& cls, const std::string& op, const kf::Arg& arg = {});
// Sets the activation of the object held in `field` of the live behaviour of `cls`.
bool setActive(const std::string& cls, const std::string& field, bool on);

// Remembers one looked-up behaviour for a holder that dies with the scene, so per-frame readers
// do not search the scene every frame.
class Cached {
 public:
  explicit Cached(std::string cls) : cls_(std::move(cls)) {}
  kf::Behaviour* get();

 private:
  std::string cls_;
  kf::Behaviour* b_ = nullptr;
  long nextTry_ = 0;
};

}  // namespace links
