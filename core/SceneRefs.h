// Scene references a prop cannot do its work without, for the props of every mode: the rooms'
// and the levels' puzzles alike. A missing one is reported when the prop starts, naming the
// object, the class and the field; the prop then quietly skips what needs it, so a room or a level
// with a forgotten link plays on instead of crashing.
#pragma once

#include "engine/core/Object.h"

namespace props {

// True when `ref` is set and alive; otherwise one warning: "Room/Wall: wallOne.wall2: not set,
// <what>".
bool needs(const kf::Behaviour& b, const char* field, const kf::Object* ref, const char* what);
bool needs(const kf::Behaviour& b, const char* field, const kf::Component* ref, const char* what);

}  // namespace props
