// Room 1 as the game builds it (its own scene file and the real controls) in a small frame, opened
// at a stored chapter. Fingers go through the engine's input, so the pointer hooks and the
// swipe see what a player's touch would give them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "story/CorpseScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/room1/room1Scr.h"
#include "story/roomScr.h"
#include "tests/SceneLookup.h"

class Room1Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build.contentDir = KF_CONTENT_DIR;
    engine.audio.setContentDir(KF_CONTENT_DIR);
    engine.build.scenes.assign(2, fixture("room1_scene.json"));
    resetGameState();
    MyConst::lang = 0;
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
  void frame() { engine.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void runFor(float seconds) {
    const float until = engine.time.time + seconds;
    while (engine.time.time < until - 1e-4f) frame();
  }

  // ---- the primary finger, in screen pixels or at a world point ----
  kf::Vec2 screenOf(kf::Vec2 world) { return engine.mainCamera()->worldToScreen(world); }
  void finger(kf::InputEvent::Kind kind, kf::Vec2 px) {
    kf::InputEvent e;
    e.kind = kind;
    e.pos = px;
    engine.input.push(e);
    frame();
  }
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
  kf::Object* find(const std::string& path) { return testing_scene::find(engine, path); }
  template <class T>
  T* on(const std::string& path) {
    kf::Object* o = find(path);
    return o ? o->get<T>() : nullptr;
  }
  PlayerScr& hero() { return *PlayerScr::instance; }
  kf::Collider* heroCollider() { return hero().object->get<kf::Collider>(); }
  int stored() { return engine.prefs.getInt("progress", 0); }

  kf::Engine engine;
};
