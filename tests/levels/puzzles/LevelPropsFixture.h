// The level puzzles of tests/fixtures/levels/puzzles on one screen with a bare level director
// (level 5; no hero, girl or cover). Fingers and tilt go through the engine's input, as a phone's
// would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/MyConst.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "levels/worldScr.h"
#include "tests/core/GameFixture.h"

class LevelPropsFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useScenes(KF_FIXTURE_DIR "/levels/puzzles", {scene()});
    MyConst::playingLevel = 5;
    catchWarnings();
    ASSERT_TRUE(engine.loadSceneNow(0));
    frame();
  }
  virtual std::string scene() const { return "props.json"; }

  worldScr& director() { return *on<worldScr>("_Scriptor"); }
  kf::AudioSource* click() { return on<kf::AudioSource>("_Scriptor/sClick"); }
  bool shown(const std::string& path) {
    kf::Object* o = find(path);
    return o && o->activeSelf();
  }

  // ---- a finger (touch id 1 unless said), at world points or screen pixels ----
  void fingerAt(kf::InputEvent::Kind kind, kf::Vec2 px, int id = 1) { pointer(kind, px, id); }
  void down(kf::Vec2 w, int id = 1) {
    fingerAt(kf::InputEvent::Kind::PointerDown, screenOf(w), id);
  }
  void move(kf::Vec2 w, int id = 1) {
    fingerAt(kf::InputEvent::Kind::PointerMove, screenOf(w), id);
  }
  void up(kf::Vec2 w, int id = 1) { fingerAt(kf::InputEvent::Kind::PointerUp, screenOf(w), id); }
  void tap(kf::Vec2 w, int id = 1) {
    down(w, id);
    up(w, id);
  }
  kf::Vec2 at(const std::string& path) { return find(path)->position().xy(); }
};
