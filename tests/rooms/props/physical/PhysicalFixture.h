// The physical and contact props of tests/fixtures/rooms/physical on one long floor with the story
// director, the hero, the girl and the corpse. The story opens at chapter 36, which lays nothing
// out, so everything stands where the scene puts it; tilt goes through the engine's input as the
// device's acceleration would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "rooms/reset/refresh.h"
#include "story/CorpseScr.h"
#include "tests/story/StoryFixture.h"

class PhysicalFixture : public StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    engine.build.contentDir = KF_FIXTURE_DIR "/rooms/physical";
    engine.build.scenes = {"", scene()};
    kf::log::setSink([this](kf::log::Level l, const std::string& line) {
      if (l >= kf::log::Level::Warn) warnings.push_back(line);
    });
    roomScr::isBoy = true;
    open(36);
  }
  void TearDown() override {
    kf::log::setSink(nullptr);
    reset::deathReset = nullptr;
    kf::PhysicsWorld::gravity = {0, -9.81f};
  }
  virtual std::string scene() const { return "props.json"; }

  template <class T>
  T* on(const std::string& name) {
    kf::Object* o = obj(name);
    return o ? o->get<T>() : nullptr;
  }
  kf::Collider* heroCollider() { return hero().object->get<kf::Collider>(); }
  kf::Collider* girlCollider() { return obj("Girl")->get<kf::Collider>(); }
  // Something else: a body of the scene with the given tag and name.
  kf::Collider* thing(const std::string& name, const std::string& tag) {
    kf::Object* o = engine.createObject(name);
    o->tag = tag;
    o->setPosition(-60, 20);
    return o->add<kf::BoxCollider>();
  }
  kf::Object* corpse() { return obj("Corpse"); }
  kf::AudioSource* sound(const std::string& name) { return obj(name)->get<kf::AudioSource>(); }
  // The device's acceleration from the next frame on.
  void tilt(float x, float y, float z = 0) {
    kf::InputEvent e;
    e.kind = kf::InputEvent::Kind::Tilt;
    e.tilt = {x, y, z};
    engine.input.push(e);
  }
  // The hero stands still on the floor at x.
  void standAt(float x) {
    hero().body.rb->setVelocity({0, 0});
    hero().Set(x, 0);
    for (int n = 0; n < 20; ++n) step();
  }
  bool warned(const std::string& part) {
    for (auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> warnings;
};
