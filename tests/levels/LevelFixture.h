// A level scene built from tests/fixtures/levels (the director, the cover, the hero, the girl, the
// interface), at build index 3 (level 1), with small stand-ins around it: index 4 where a finished
// level goes, 0 for the menu, 13 for the bonus world.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/hero/lvlGhostGirl.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/levelEndBg.h"
#include "levels/levelPause.h"
#include "levels/levelUI.h"
#include "levels/worldScr.h"
#include "localisation/LocScr.h"
#include "tests/core/GameFixture.h"

class LevelFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    std::vector<std::string> scenes(14, "arrived.json");
    scenes[3] = "level.json";
    useScenes(KF_FIXTURE_DIR "/levels", scenes);
    LocScr::setLaguage(0);
  }

  // Loads build index `scene` and runs its first frame.
  void open(int scene = 3) {
    ASSERT_TRUE(engine.loadSceneNow(scene));
    frame();
  }
  kf::Object* obj(const std::string& path) { return find(path); }
  template <class T>
  T* at(const std::string& path) {
    return on<T>(path);
  }

  worldScr& director() { return *at<worldScr>("_Scriptor"); }
  lvlPlayerScr& hero() { return *at<lvlPlayerScr>("Player"); }
  lvlGhostGirl& girl() { return *at<lvlGhostGirl>("Girl"); }
  levelEndBg& cover() { return *at<levelEndBg>("Cover"); }
  levelUI& ui() { return *at<levelUI>("LevelUI"); }
  int stored() { return engine.prefs.getInt("level", 1); }
  float timeScale() { return engine.time.timeScale; }
};
