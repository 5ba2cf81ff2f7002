// The story's real controls (content/scenes/story/ui.json) in a small scene: a director that
// lays nothing out, a hero and a girl standing on a floor, and an inactive last room holding its
// sliding door. Build index 1 is that scene; every other index lands in an empty one, so the
// controls' scene loads can be seen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "localisation/LocScr.h"
#include "rooms/props/puzzle/door2scr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

class StoryUiFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    std::vector<std::string> scenes(14, fixture("ui_arrived.json"));
    scenes[1] = fixture("ui_pad.json");
    useScenes(KF_CONTENT_DIR, scenes);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frames(3);  // past a physics step, so both characters stand on the floor
    ui = RoomUI::instance;
    hero = PlayerScr::instance;
    girl = girlScr::instance;
    ASSERT_TRUE(ui && hero && girl);
  }

  // Scene files are named from the content folder.
  static std::string fixture(const char* name) {
    return std::filesystem::relative(std::string(KF_FIXTURE_DIR) + "/story/" + name, KF_CONTENT_DIR)
        .string();
  }
  // The engine's own find: active objects only.
  kf::Object* find(const char* path) { return engine.find(path); }
  // The last room, left out of the scenes that do not need it.
  void showLastRoom() {
    for (kf::Object* r : engine.activeScene()->roots)
      if (r->name == "LastRoom") r->setActive(true);
  }
  int pref(const char* key, int def) { return engine.prefs.getInt(key, def); }

  RoomUI* ui = nullptr;
  PlayerScr* hero = nullptr;
  girlScr* girl = nullptr;
};
