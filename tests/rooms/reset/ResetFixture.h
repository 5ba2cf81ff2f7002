// The story scene of tests/fixtures/rooms/reset: the director, hero, girl and corpse, the story
// controls and the reset service with all eleven entries, and room 3 (bare: it puts the hero back).
// Room 5 is bare: its key pickup, which a death in it puts back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rooms/reset/refreshScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

class ResetFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useScenes(KF_FIXTURE_DIR "/rooms/reset", {"", "story.json"});
  }

  // A fresh story scene started at `chapter` (36 lays nothing out), past its first frame.
  void open(int chapter) {
    engine.prefs.setInt("progress", chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frame();
    ASSERT_TRUE(roomScr::instance && refreshScr::instance && PlayerScr::instance);
  }
  refreshScr& service() { return *refreshScr::instance; }
  PlayerScr& hero() { return *PlayerScr::instance; }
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
