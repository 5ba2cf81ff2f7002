/*
 * Walks the scene's objects twice, first to learn whether a dock has a dynamic body, then to add
 * an error for each prop that could not work. It only appends to `errors` and changes nothing in
 * the scene.
 */
#include "levels/last/lastLevelCheck.h"

#include "engine/physics/Physics.h"
#include "levels/last/bagPauseScr.h"
#include "levels/last/onBlack.h"

namespace {
// The nearest body up the parent chain decides: a non-dynamic one on the object itself hides a
// dynamic one on its parent.
bool dynamicBody(const kf::Object& o) {
  for (const kf::Object* p = &o; p; p = p->parent())
    if (const auto* rb = p->get<kf::Rigidbody>()) return rb->type == kf::BodyType::Dynamic;
  return false;
}
}  // namespace

void checkLastLevelScene(const std::string& file, int, const kf::Scene& scene,
                         std::vector<std::string>& errors) {
  bool dockMoves = false;
  // This needs its own pass, since the dock may come after the sprite in the list.
  for (const auto& o : scene.owned)
    if (o->name == bagPauseScr::kDock && dynamicBody(*o)) dockMoves = true;
  for (const auto& o : scene.owned) {
    if (const auto* b = o->get<onBlack>(); b && int(b->lags.size()) < onBlack::kMinLags)
      errors.push_back(file + ": " + o->path() +
                       ": onBlack.lags: " + std::to_string(b->lags.size()) +
                       " entries; the two glitches need 3 (the last entry is never picked)");
    if (o->get<bagPauseScr>() && !dynamicBody(*o) && !dockMoves)
      errors.push_back(file + ": " + o->path() +
                       ": bagPauseScr: neither it nor \"iresume\" has a dynamic Rigidbody, so "
                       "the two never meet (give the sprite one with gravityScale 0)");
  }
}
