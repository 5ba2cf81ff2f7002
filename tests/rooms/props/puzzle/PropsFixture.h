// The puzzle props of tests/fixtures/rooms/props/puzzle on one screen, with the story director
// (for its sounds) and a main camera. Fingers go through the engine's input, so the pointer hooks
// see what a touch would give them; the log is caught to count the warnings of a short scene.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

class PropsFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useScenes(KF_FIXTURE_DIR "/rooms/props/puzzle", {"props.json"});
    catchWarnings();
    ASSERT_TRUE(engine.loadSceneNow(0));
    roomScr::progress = 0;  // whatever the director read from the stored game
    frame();
    ASSERT_TRUE(roomScr::instance);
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
  void finger(kf::InputEvent::Kind kind, kf::Vec2 world) { pointer(kind, screenOf(world)); }
  void down(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerDown, w); }
  void move(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerMove, w); }
  void up(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerUp, w); }
  void slide(kf::Vec2 from, kf::Vec2 to, int steps = 10) {
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)));
  }

  kf::AudioSource* stone() { return roomScr::instance->sStone; }
  kf::AudioSource* buttonClick() { return roomScr::instance->sButton; }
  kf::AudioSource* tap() { return roomScr::instance->sClick; }
};
