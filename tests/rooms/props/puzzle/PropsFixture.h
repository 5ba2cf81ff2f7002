// The puzzle props of tests/fixtures/rooms/props/puzzle on one screen, with the story director
// (for its sounds) and a main camera. Fingers go through the engine's input, so the pointer hooks
// see what a touch would give them; the log is caught to count the warnings of a short scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyConst.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "story/roomScr.h"
#include "tests/SceneLookup.h"

class PropsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build.contentDir = KF_FIXTURE_DIR "/rooms/props/puzzle";
    engine.audio.setContentDir(KF_CONTENT_DIR);
    engine.build.scenes = {"props.json"};
    kf::PhysicsWorld::gravity = {0, -9.81f};
    MyConst::sound = 1;
    MyConst::music = 1;
    roomScr::nowRoom = 0;
    kf::log::setSink([this](kf::log::Level level, const std::string& line) {
      if (level == kf::log::Level::Warn) warnings.push_back(line);
    });
    ASSERT_TRUE(engine.loadSceneNow(0));
    roomScr::progress = 0;
    frame();
    ASSERT_TRUE(roomScr::instance);
  }
  void TearDown() override { kf::log::setSink(nullptr); }

  void frame() { engine.frame(1.0f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Exactly one physics step.
  void step() { engine.frame(engine.time.fixedDelta); }
  void runFor(float seconds) {
    const float until = engine.time.time + seconds;
    while (engine.time.time < until - 1e-4f) frame();
  }

  kf::Object* find(const std::string& path) { return testing_scene::find(engine, path); }
  template <class T>
  T* on(const std::string& path) {
    kf::Object* o = find(path);
    return o ? o->get<T>() : nullptr;
  }

  // A still trigger box made by code: the props query it as they would anything standing there.
  kf::Object* box(kf::Vec2 at, kf::Vec2 size, const std::string& name = "Box",
                  const std::string& tag = "") {
    kf::Object* o = engine.createObject(name);
    o->tag = tag;
    o->setPosition(at.x, at.y);
    auto* c = o->add<kf::BoxCollider>();
    c->size = size;
    c->isTrigger = true;
    c->rebuild();
    return o;
  }

  // ---- the primary finger, at world points ----
  kf::Vec2 screenOf(kf::Vec2 world) { return engine.mainCamera()->worldToScreen(world); }
  void finger(kf::InputEvent::Kind kind, kf::Vec2 world) {
    kf::InputEvent e;
    e.kind = kind;
    e.pos = screenOf(world);
    engine.input.push(e);
    frame();
  }
  void down(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerDown, w); }
  void move(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerMove, w); }
  void up(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerUp, w); }
  void slide(kf::Vec2 from, kf::Vec2 to, int steps = 10) {
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
  }

  kf::AudioSource* stone() { return roomScr::instance->sStone; }
  kf::AudioSource* buttonClick() { return roomScr::instance->sButton; }
  kf::AudioSource* tap() { return roomScr::instance->sClick; }
  int warningsAbout(const std::string& what) const {
    int n = 0;
    for (const auto& w : warnings)
      if (w.find(what) != std::string::npos) ++n;
    return n;
  }

  kf::Engine engine;
  std::vector<std::string> warnings;
};
