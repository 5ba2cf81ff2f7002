#include "app/GameHooks.h"

#include "core/MyConst.h"
#include "core/ScriptValues.h"
#include "core/mainScr.h"
#include "engine/runtime/Engine.h"
#include "levels/levelCheck.h"
#include "story/Links.h"

void installGameHooks(kf::Engine& engine, GameHooks& hooks) {
  engine.extraValue = gameScriptValue;
  hooks.language = [] { return MyConst::lang; };
  hooks.boot = mainScr::boot;
  // Every link to a room by name must name what the game registers, or a room that is coming.
  hooks.checkContent = [] { return links::checkTable(links::table(), kf::Registry::get()); };
  // What each scene must hold for the level mode.
  engine.sceneCheck = checkLevelScene;
  // The hero's place (the story's or a level's, whichever is live) and the story's chapter.
  hooks.recordChecks = {"@PlayerScr.x", "@PlayerScr.y", "@lvlPlayerScr.x", "@lvlPlayerScr.y",
                        "roomScr.progress"};
}
