// Room 1 as the game builds it (its own scene file and the real controls) in a small frame, opened
// at a stored chapter. Fingers go through the engine's input, so the pointer hooks and the
// swipe see what a player's touch would give them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "localisation/LocScr.h"
#include "story/CorpseScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/room1/room1Scr.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

class Room1Fixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useScenes(KF_CONTENT_DIR, {fixture("room1_scene.json"), fixture("room1_scene.json")});
  }

  static std::string fixture(const char* name) {
    return std::filesystem::relative(std::string(KF_FIXTURE_DIR) + "/story/" + name, KF_CONTENT_DIR)
        .string();
  }

  // Opens the story at a stored chapter and lets the hero settle.
  void open(int chapter) {
    engine.prefs.setInt("progress", chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frames(3);
    ASSERT_TRUE(roomScr::instance && room1Scr::instance && PlayerScr::instance);
  }

  // ---- the primary finger, in screen pixels or at a world point ----
  void finger(kf::InputEvent::Kind kind, kf::Vec2 px) { pointer(kind, px); }
  void down(kf::Vec2 px) { finger(kf::InputEvent::Kind::PointerDown, px); }
  void move(kf::Vec2 px) { finger(kf::InputEvent::Kind::PointerMove, px); }
  void up(kf::Vec2 px) { finger(kf::InputEvent::Kind::PointerUp, px); }
  // A drag in even steps, one frame each.
  void slideFinger(kf::Vec2 from, kf::Vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
  }
  float screenW() { return engine.screenSize().x; }
  kf::Vec2 screenAt(float fx, float fy) { return {fx * screenW(), fy * engine.screenSize().y}; }

  std::string caption() { return room1Scr::instance->caption(); }
  std::string text(int id) { return LocScr::getText(id); }
  PlayerScr& hero() { return *PlayerScr::instance; }
  kf::Collider* heroCollider() { return hero().object->get<kf::Collider>(); }
  int stored() { return engine.prefs.getInt("progress", 0); }
};
