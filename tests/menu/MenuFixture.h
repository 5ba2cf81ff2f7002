// A menu scene built from tests/fixtures/menu, with every other build index landing in a small
// scene, so that the menu's scene loads can be seen to happen (or be refused).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "menu/MenuScr.h"

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build.contentDir = KF_FIXTURE_DIR "/menu";
    engine.audio.setContentDir(KF_CONTENT_DIR);
    engine.build.scenes.assign(14, "arrived.json");
    engine.build.scenes[0] = "menu.json";
    resetGameState();
    MyConst::lang = 0;
    LocScr::setLaguage(0);
  }

  // Loads the menu and runs its first frame, so that every behaviour has started.
  MenuScr* loadMenu() {
    EXPECT_TRUE(engine.loadSceneNow(0));
    frame();
    return MenuScr::instance;
  }
  void frame() { engine.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void runFor(float seconds) {
    const float until = engine.time.time + seconds;
    while (engine.time.time < until - 1e-4f) frame();
  }
  void call(kf::Component* c, const std::string& op, const kf::Arg& arg = {}) {
    ASSERT_TRUE(static_cast<kf::Behaviour*>(c)->call(op, arg)) << op;
  }
  int pref(const char* key, int def) { return engine.prefs.getInt(key, def); }
  void escape() {
    engine.input.push({.kind = kf::InputEvent::Kind::KeyDown, .key = "escape"});
    engine.input.push({.kind = kf::InputEvent::Kind::KeyUp, .key = "escape"});
    frame();
  }

  kf::Engine engine;
};
