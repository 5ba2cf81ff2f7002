// The physical and contact props of tests/fixtures/rooms/physical on one long floor with the story
// director, the hero, the girl and the corpse. The story opens at chapter 36, which lays nothing
// out, so everything stands where the scene puts it; tilt goes through the engine's input as the
// device's acceleration would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "story/CorpseScr.h"
#include "tests/story/StoryFixture.h"

class PhysicalFixture : public StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    useScenes(KF_FIXTURE_DIR "/rooms/physical", {"", scene()});
    catchWarnings();
    open(36);
  }
  virtual std::string scene() const { return "props.json"; }

  // The component of the first object of that name.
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
  // The hero stands still on the floor at x.
  void standAt(float x) {
    hero().body.rb->setVelocity({0, 0});
    hero().Set(x, 0);
    steps(20);
  }
};
