// The story scene of tests/fixtures/rooms/reset: the director, hero, girl and corpse, the story
// controls and the reset service with all eleven entries, and room 3 (bare: it puts the hero back).
// Room 5 is bare: its key pickup, which a death in it puts back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "rooms/reset/refreshScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/roomScr.h"
#include "tests/SceneLookup.h"

class ResetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build.contentDir = KF_FIXTURE_DIR "/rooms/reset";
    engine.audio.setContentDir(KF_CONTENT_DIR);
    engine.build.scenes = {"", "story.json"};
    resetGameState();
    MyConst::lang = 0;
  }
  void TearDown() override { kf::log::setSink(nullptr); }

  // A fresh story scene started at `chapter` (36 lays nothing out), past its first frame.
  void open(int chapter) {
    engine.prefs.setInt("progress", chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frame();
    ASSERT_TRUE(roomScr::instance && refreshScr::instance && PlayerScr::instance);
  }
  void frame() { engine.frame(1.0f / 60); }

  kf::Object* find(const std::string& path) { return testing_scene::find(engine, path); }
  template <class T>
  T* on(const std::string& path) {
    kf::Object* o = find(path);
    return o ? o->get<T>() : nullptr;
  }

  refreshScr& service() { return *refreshScr::instance; }
  PlayerScr& hero() { return *PlayerScr::instance; }

  kf::Engine engine;
};

// Positions to a hundredth of a unit: the bodies' poses come back through the physics.
inline ::testing::AssertionResult near(kf::Vec3 actual, kf::Vec3 expected) {
  kf::Vec3 d = actual - expected;
  if (std::fabs(d.x) < 0.01f && std::fabs(d.y) < 0.01f && std::fabs(d.z) < 0.01f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
