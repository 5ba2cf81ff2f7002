// The level puzzles of tests/fixtures/levels/puzzles on one screen with a bare level director
// (level 5; no hero, girl or cover). Fingers and tilt go through the engine's input, as a phone's
// would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "levels/worldScr.h"
#include "tests/SceneLookup.h"

// Loads one puzzle scene into a fresh engine for each test and offers short ways to find objects,
// pass time and play a finger or a tilt. Input is pushed as events and takes effect in the frame
// that follows. Game state, gravity and the log sink are shared by the whole program, so they are
// set before the scene loads and put back afterwards. Warnings logged meanwhile are collected for
// the tests to count.
class LevelPropsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build.contentDir = KF_FIXTURE_DIR "/levels/puzzles";
    engine.audio.setContentDir(KF_CONTENT_DIR);
    engine.build.scenes = {scene()};
    resetGameState();
    kf::PhysicsWorld::gravity = {0, -9.81f};
    MyConst::sound = 1;
    MyConst::playingLevel = 5;
    kf::log::setSink([this](kf::log::Level level, const std::string& line) {
      if (level >= kf::log::Level::Warn) warnings.push_back(line);
    });
    ASSERT_TRUE(engine.loadSceneNow(0));
    frame();
  }
  void TearDown() override {
    // The sink captures this fixture and must not outlive it.
    kf::log::setSink(nullptr);
    kf::PhysicsWorld::gravity = {0, -9.81f};
    resetGameState();
  }
  // Called from SetUp and not from a constructor, so a derived fixture's override is the one used.
  virtual std::string scene() const { return "props.json"; }

  void frame() { engine.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // A frame exactly one fixed step long, for tests that count physics steps.
  void step() { engine.frame(engine.time.fixedDelta); }
  void runFor(float seconds) {
    // The small tolerance in the loop keeps rounding in the summed time from adding a frame.
    const float until = engine.time.time + seconds;
    while (engine.time.time < until - 1e-4f) frame();
  }

  kf::Object* find(const std::string& path) { return testing_scene::find(engine, path); }
  template <class T>
  T* on(const std::string& path) {
    // Null when either the object or the component is absent; director() dereferences the result,
    // so it needs a scene that has one.
    kf::Object* o = find(path);
    return o ? o->get<T>() : nullptr;
  }
  worldScr& director() { return *on<worldScr>("_Scriptor"); }
  kf::AudioSource* click() { return on<kf::AudioSource>("_Scriptor/sClick"); }
  bool shown(const std::string& path) {
    kf::Object* o = find(path);
    return o && o->activeSelf();
  }

  // ---- a finger (touch id 1 unless said), at world points or screen pixels ----
  kf::Vec2 screenOf(kf::Vec2 world) { return engine.mainCamera()->worldToScreen(world); }
  // Each event gets a frame of its own, so a tap takes two and its press and release never share
  // one.
  void fingerAt(kf::InputEvent::Kind kind, kf::Vec2 px, int id = 1) {
    kf::InputEvent e;
    e.kind = kind;
    e.pos = px;
    e.id = id;
    engine.input.push(e);
    frame();
  }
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

  // Only queues the reading: the caller has to run a frame before it counts.
  void tilt(float x, float y, float z = 0) {
    kf::InputEvent e;
    e.kind = kf::InputEvent::Kind::Tilt;
    e.tilt = {x, y, z};
    engine.input.push(e);
  }

  int warningsAbout(const std::string& what) const {
    int n = 0;
    for (const auto& w : warnings)
      if (w.find(what) != std::string::npos) ++n;
    return n;
  }

  kf::Engine engine;
  std::vector<std::string> warnings;
};
