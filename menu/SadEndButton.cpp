/*
 * A click asks for scene 13 at once, with no fade before it.
 */
#include "menu/SadEndButton.h"

#include "engine/runtime/Engine.h"

namespace {
constexpr int kBonusScene = 13;
}

void SadEndButton::click() { kf::Engine::get().loadScene(kBonusScene); }

KF_REGISTER(SadEndButton) { c.op("click", &SadEndButton::click); }
