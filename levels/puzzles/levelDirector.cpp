/*
 * Works through registered names instead of the worldScr type, so renaming the component, isPass
 * or playSound means changing the strings here too. A missing or non-bool isPass reads as false.
 */
#include "levels/puzzles/levelDirector.h"

#include <variant>

#include "engine/runtime/Engine.h"

namespace levelDirector {

kf::Component* find() {
  kf::Object* o = kf::Engine::get().find("_Scriptor");
  return o ? o->get("worldScr") : nullptr;
}

bool isPass(const kf::Component* ws) {
  if (!ws || !ws->info) return false;
  const kf::FieldInfo* f = ws->info->field("isPass");
  if (!f || !f->get) return false;
  const kf::Value v = f->get(const_cast<kf::Component*>(ws));
  const bool* b = std::get_if<bool>(&v);
  return b && *b;
}

void click() {
  kf::Component* ws = find();
  if (auto* b = dynamic_cast<kf::Behaviour*>(ws)) b->call("playSound", 0);
}

}  // namespace levelDirector
