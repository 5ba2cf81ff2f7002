// The base of every test fixture that runs scenes in an engine of its own: the engine, the folder
// and the build list its scenes load from, time in 60 Hz frames or exact physics steps, objects
// found by path (active or not), the device's input (a pointer, the tilt) and the log's warnings
// caught. It knows nothing of the game: the game's fixtures build on GameFixture
// (tests/core/GameFixture.h), which also puts the game's process-wide state back.
//
// Every case starts and ends with the world's usual gravity and the log going to its usual place.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../SceneLookup.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { kf::PhysicsWorld::gravity = kGravity; }
  void TearDown() override {
    kf::log::setSink(nullptr);
    kf::PhysicsWorld::gravity = kGravity;
  }

  // The folder scene files are named from and the build list, index by index.
  void useScenes(std::string contentDir, std::vector<std::string> scenes) {
    engine.build.contentDir = std::move(contentDir);
    engine.build.scenes = std::move(scenes);
  }

  // ---- time ----
  void frame() { engine.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Exactly one physics step.
  void step() { engine.frame(engine.time.fixedDelta); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  void runFor(float seconds) {
    const float until = engine.time.time + seconds;
    while (engine.time.time < until - 1e-4f) frame();
  }

  // ---- the active scene's objects, by path from its roots ----
  kf::Object* find(const std::string& path) { return testing_scene::find(engine, path); }
  template <class T>
  T* on(const std::string& path) {
    kf::Object* o = find(path);
    return o ? o->get<T>() : nullptr;
  }

  // ---- the device's input, read on the next frame ----
  kf::Vec2 screenOf(kf::Vec2 world) { return engine.mainCamera()->worldToScreen(world); }
  // A pointer event at screen pixels (the mouse, or finger `id`), and the frame that reads it.
  void pointer(kf::InputEvent::Kind kind, kf::Vec2 px, int id = 0) {
    kf::InputEvent e;
    e.kind = kind;
    e.pos = px;
    e.id = id;
    engine.input.push(e);
    frame();
  }
  // The device's acceleration from the next frame on.
  void tilt(float x, float y, float z = 0) {
    kf::InputEvent e;
    e.kind = kf::InputEvent::Kind::Tilt;
    e.tilt = {x, y, z};
    engine.input.push(e);
  }

  // ---- the log: lines at `from` or above go to `warnings` until the case ends ----
  void catchWarnings(kf::log::Level from = kf::log::Level::Warn) {
    kf::log::setSink([this, from](kf::log::Level level, const std::string& line) {
      if (level >= from) warnings.push_back(line);
    });
  }
  int warningsAbout(const std::string& part) const {
    int n = 0;
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) ++n;
    return n;
  }
  bool warned(const std::string& part) const { return warningsAbout(part) > 0; }

  static constexpr kf::Vec2 kGravity{0, -9.81f};

  kf::Engine engine;
  std::vector<std::string> warnings;
};
