// The game's own values for play scripts: text.N and help.N (the table entry, "" when empty) and
// pref.KEY read with the game's default of that key. Installed as Engine::extraValue.
#pragma once

#include <string>

#include "engine/core/Reflect.h"

// False for a name the game does not know (the script then reports it, or, for pref.KEY, falls
// back to 0).
bool gameScriptValue(const std::string& name, kf::Value& out);
