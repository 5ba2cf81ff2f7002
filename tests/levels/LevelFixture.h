// A level scene built from tests/fixtures/levels (the director, the cover, the hero, the girl, the
// interface), at build index 3 (level 1), with small stand-ins around it: index 4 where a finished
// level goes, 0 for the menu, 13 for the bonus world.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../SceneLookup.h"
#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "levels/hero/lvlGhostGirl.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/levelEndBg.h"
#include "levels/levelPause.h"
#include "levels/levelUI.h"
#include "levels/worldScr.h"
#include "localisation/LocScr.h"

class LevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build.contentDir = KF_FIXTURE_DIR "/levels";
    engine.audio.setContentDir(KF_CONTENT_DIR);
    engine.build.scenes.assign(14, "arrived.json");
    engine.build.scenes[3] = "level.json";
    resetGameState();
    MyConst::lang = 0;
    LocScr::setLaguage(0);
  }

  // Loads build index `scene` and runs its first frame.
  void open(int scene = 3) {
    ASSERT_TRUE(engine.loadSceneNow(scene));
    frame();
  }
  void frame() { engine.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Exactly one physics step.
  void step() { engine.frame(engine.time.fixedDelta); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  kf::Object* obj(const std::string& path) { return testing_scene::find(engine, path); }
  template <class T>
  T* at(const std::string& path) {
    kf::Object* o = obj(path);
    return o ? o->get<T>() : nullptr;
  }

  worldScr& director() { return *at<worldScr>("_Scriptor"); }
  lvlPlayerScr& hero() { return *at<lvlPlayerScr>("Player"); }
  lvlGhostGirl& girl() { return *at<lvlGhostGirl>("Girl"); }
  levelEndBg& cover() { return *at<levelEndBg>("Cover"); }
  levelUI& ui() { return *at<levelUI>("LevelUI"); }
  int stored() { return engine.prefs.getInt("level", 1); }
  float timeScale() { return engine.time.timeScale; }

  kf::Engine engine;
};
