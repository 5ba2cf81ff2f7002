// The small story scene of tests/fixtures/story: the director, the camera, the hero, the girl and
// the corpse over one long floor, with empty floor groups and chapter objects to watch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

class StoryFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useScenes(KF_FIXTURE_DIR "/story", {"menu.json", "story.json"});
  }

  // Opens the story at a stored chapter and runs its first frame. Chapter 36 lays nothing out.
  void open(int chapter) {
    engine.prefs.setInt("progress", chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frame();
    ASSERT_NE(roomScr::instance, nullptr);
  }

  roomScr& director() { return *roomScr::instance; }
  PlayerScr& hero() { return *PlayerScr::instance; }
  // The first object of that name, anywhere.
  kf::Object* obj(const std::string& name) {
    for (kf::Object* o : engine.allObjects())
      if (o->name == name) return o;
    return nullptr;
  }
  kf::Vec3 camera() { return roomCamera::instance->tr->position(); }

  // A solid box (or trigger) to stand on, far from the fixture's floor.
  kf::Object* box(kf::Vec2 at, kf::Vec2 size, const std::string& tag = "", bool trigger = false) {
    kf::Object* o = engine.createObject("Box");
    o->tag = tag;
    o->setPosition(at.x, at.y);
    auto* c = o->add<kf::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    c->rebuild();
    return o;
  }
};
