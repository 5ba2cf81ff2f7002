#include "app/GameHooks.h"

#include "core/MyConst.h"
#include "core/ScriptValues.h"
#include "core/mainScr.h"
#include "engine/runtime/Engine.h"

void installGameHooks(kf::Engine& engine, GameHooks& hooks) {
  engine.extraValue = gameScriptValue;
  hooks.language = [] { return MyConst::lang; };
  hooks.boot = mainScr::boot;
}
