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

namespace resettest {

struct HouseStandIn : kf::Behaviour {
  kf::Object *girlImage = nullptr, *keyOn23 = nullptr;
  kf::Object *h2 = nullptr, *h3 = nullptr, *h4 = nullptr, *h5 = nullptr, *h6 = nullptr;
  void toNight() {}
  void toDay() {}
};

// Under the names of the rooms to come, unless those rooms have come.
inline const std::vector<std::string>& standIns() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    auto& reg = kf::Registry::get();
    auto make = [&]<class T>(const char* name, auto fill) {
      if (reg.find(name)) return;
      kf::ClassBuilder<T> b(kf::detail::registerClass<T>(name));
      fill(b);
      made.push_back(name);
    };
    make.operator()<HouseStandIn>("roomHscr", [](auto& b) {
      b.field("girlImage", &HouseStandIn::girlImage);
      b.field("keyOn23", &HouseStandIn::keyOn23);
      b.field("h2", &HouseStandIn::h2);
      b.field("h3", &HouseStandIn::h3);
      b.field("h4", &HouseStandIn::h4);
      b.field("h5", &HouseStandIn::h5);
      b.field("h6", &HouseStandIn::h6);
      b.op("toNight", &HouseStandIn::toNight);
      b.op("toDay", &HouseStandIn::toDay);
    });
    return made;
  }();
  return names;
}

}  // namespace resettest

class ResetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resettest::standIns();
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
