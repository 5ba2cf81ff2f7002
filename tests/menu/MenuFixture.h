// A menu scene built from tests/fixtures/menu, with every other build index landing in a small
// scene, so that the menu's scene loads can be seen to happen (or be refused).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/LocScr.h"
#include "menu/MenuScr.h"
#include "tests/core/GameFixture.h"

class MenuFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    std::vector<std::string> scenes(14, "arrived.json");
    scenes[0] = "menu.json";
    useScenes(KF_FIXTURE_DIR "/menu", scenes);
    LocScr::setLaguage(0);
  }

  // Loads the menu and runs its first frame, so that every behaviour has started.
  MenuScr* loadMenu() {
    EXPECT_TRUE(engine.loadSceneNow(0));
    frame();
    return MenuScr::instance;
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
};
