/*
 * Writes the scale straight into the running engine's clock, unchecked.
 */
#include "core/SceneOps.h"

#include "engine/runtime/Engine.h"

void setTimeScale(float s) { kf::Engine::get().time.timeScale = s; }
