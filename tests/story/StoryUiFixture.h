// The story's real controls (content/scenes/story/ui.json) in a small scene: a director that
// lays nothing out, a hero and a girl standing on a floor, and an inactive last room holding its
// sliding door. Build index 1 is that scene; every other index lands in an empty one, so the
// controls' scene loads can be seen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "rooms/props/puzzle/door2scr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/roomScr.h"

class StoryUiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build.contentDir = KF_CONTENT_DIR;
    engine.audio.setContentDir(KF_CONTENT_DIR);
    engine.build.scenes.assign(14, fixture("ui_arrived.json"));
    engine.build.scenes[1] = fixture("ui_pad.json");
    resetGameState();
    MyConst::lang = 0;
    ASSERT_TRUE(engine.loadSceneNow(1));
    frames(3);  // past a physics step, so both characters stand on the floor
    ui = RoomUI::instance;
    hero = PlayerScr::instance;
    girl = girlScr::instance;
    ASSERT_TRUE(ui && hero && girl);
  }
  void TearDown() override { resetGameState(); }

  // Scene files are named from the content folder.
  static std::string fixture(const char* name) {
    return std::filesystem::relative(std::string(KF_FIXTURE_DIR) + "/story/" + name, KF_CONTENT_DIR)
        .string();
  }
  void frame() { engine.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  kf::Object* find(const char* path) { return engine.find(path); }
  // The last room, left out of the scenes that do not need it.
  void showLastRoom() {
    for (kf::Object* r : engine.activeScene()->roots)
      if (r->name == "LastRoom") r->setActive(true);
  }
  int pref(const char* key, int def) { return engine.prefs.getInt(key, def); }

  kf::Engine engine;
  RoomUI* ui = nullptr;
  PlayerScr* hero = nullptr;
  girlScr* girl = nullptr;
};
