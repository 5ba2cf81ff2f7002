#include "boot/GameHooks.h"

#include "boot/ScriptValues.h"
#include "boot/mainScr.h"
#include "core/AwayPause.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "levels/last/lastLevelCheck.h"
#include "levels/levelCheck.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"

namespace {

// 1 when the point is inside the main camera's picture (the bars beside it are not), else 0.
bool inView(kf::Vec2 world, kf::Value& out) {
  kf::Camera* cam = kf::Engine::get().mainCamera();
  if (!cam) return false;
  const kf::Rect vp = cam->viewport();
  const kf::Vec2 s = cam->worldToScreen(world);
  out = double(s.x > vp.x && s.x < vp.x + vp.w && s.y > vp.y && s.y < vp.y + vp.h);
  return true;
}

// The story's characters for play scripts: hero.onscreen and girl.onscreen, cannot be read while
// the character is not in play.
bool storyScriptValue(const std::string& name, kf::Value& out) {
  const charBody* body = nullptr;
  if (name == "hero.onscreen" && kf::alive(PlayerScr::instance))
    body = &PlayerScr::instance->body;
  else if (name == "girl.onscreen" && kf::alive(girlScr::instance) &&
           girlScr::instance->object->activeInHierarchy())
    body = &girlScr::instance->body;
  if (!body || !kf::alive(body->tr)) return false;
  return inView(body->tr->position().xy(), out);
}

}  // namespace

void installGameHooks(kf::Engine& engine, GameHooks& hooks) {
  engine.extraValue = [](const std::string& name, kf::Value& out) {
    return gameScriptValue(name, out) || storyScriptValue(name, out);
  };
  // Leaving the window pauses, where the focus is not a puzzle's.
  engine.focusChanged = AwayPause::focusChanged;
  hooks.language = [] { return MyConst::lang; };
  hooks.boot = mainScr::boot;
  // What each scene must hold for the level mode.
  engine.sceneCheck = [](const std::string& file, int buildIndex, const kf::Scene& scene,
                         std::vector<std::string>& errors) {
    checkLevelScene(file, buildIndex, scene, errors);
    checkLastLevelScene(file, buildIndex, scene, errors);
  };
  // The hero's place (the story's or a level's, whichever is live) and the story's chapter.
  hooks.recordChecks = {"@PlayerScr.x", "@PlayerScr.y", "@lvlPlayerScr.x", "@lvlPlayerScr.y",
                        "roomScr.progress"};
}
