// The story's moving solids with a top to stand on, as shipped: the slabs and words the finger
// drags, the lift, the pillar and the trapdoor (the gates and the last door rise into their frames
// and carry nothing). Whatever moves one, a box resting on its
// top rides up with it (never left inside it), and one taken from under the box lets it fall at
// once. Only the physics runs here, and each solid is moved by its local position, as the scripts
// that move them do.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "tests/core/GameFixture.h"

namespace {

struct Solid {
  int chapter;       // a chapter in which it is laid out and in reach
  const char* path;  // the moving object, by its path in the story scene
};

const Solid kSolids[] = {
    {5, "Room1/Part4/Platform"},        // dragged into the wall
    {5, "Room2/Slab"},                  // dragged as a step
    {6, "Floor1/Room3/LiftBase/Lift"},  // room 3's lift
    {24, "Floor3/H4/Word1"},            // the words dragged in the house
    {24, "Floor3/H4/Word4"},            //
    {27, "Floor4/Part27/Pillar"},       // raised by the button
    {27, "Floor4/Trapdoor"},            // slides aside
};

class movingSolidsTest : public GameFixture, public ::testing::WithParamInterface<Solid> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    MyConst::sound = 0;
    engine.prefs.setInt("progress", GetParam().chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
    engine.frame(1.0f / 60);
    solid = engine.find(GetParam().path);
    ASSERT_NE(solid, nullptr) << GetParam().path;
    ASSERT_TRUE(solid->activeInHierarchy()) << GetParam().path;
    for (auto& comp : solid->components())
      if (auto* c = dynamic_cast<kf::Collider*>(comp.get()); c && !c->isTrigger && c->enabled)
        collider = c;
    ASSERT_NE(collider, nullptr) << GetParam().path << " has no solid collider";
  }
  // Physics steps alone, without the frames around them.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.physics().step(0.02f);
  }
  b2AABB box() {
    engine.physics().sync();
    b2AABB out = collider->fixtures.at(0)->GetAABB(0);
    for (b2Fixture* f : collider->fixtures) out.Combine(f->GetAABB(0));
    return out;
  }
  // A small box resting on the solid's top, above its middle, asleep.
  kf::Object* rider() {
    b2AABB b = box();
    kf::Object* o = engine.createObject("Rider");
    o->setPosition((b.lowerBound.x + b.upperBound.x) / 2, b.upperBound.y + 0.16f);
    auto* rb = o->add<kf::Rigidbody>();
    rb->freezeRotation = true;
    auto* c = o->add<kf::BoxCollider>();
    c->size = {0.3f, 0.3f};
    c->rebuild();
    steps(100);
    return o;
  }
  float top() { return box().upperBound.y; }

  kf::Object* solid = nullptr;
  kf::Collider* collider = nullptr;
};

TEST_P(movingSolidsTest, WhatRestsOnItRidesUpAndFallsWhenItIsTakenAway) {
  kf::Object* r = rider();
  const float y0 = r->position().y;
  ASSERT_NEAR(y0 - 0.15f, top(), 0.03f) << "the box rests on the top";
  for (int i = 0; i < 10; ++i) {
    solid->setLocalPosition(solid->localPosition() + kf::Vec3(0, 0.05f, 0));
    steps(1);
  }
  EXPECT_NEAR(r->position().y, y0 + 0.5f, 0.05f) << "carried up";
  EXPECT_NEAR(r->position().y - 0.15f, top(), 0.05f) << "on the top, not inside";
  const b2AABB b = box();
  solid->setLocalPosition(solid->localPosition() +
                          kf::Vec3(b.upperBound.x - b.lowerBound.x + 1, 0, 0));
  steps(1);
  EXPECT_LT(r->get<kf::Rigidbody>()->velocity().y, -0.1f) << "falls at once";
}

INSTANTIATE_TEST_SUITE_P(Story, movingSolidsTest, ::testing::ValuesIn(kSolids),
                         [](const ::testing::TestParamInfo<Solid>& i) {
                           std::string n = i.param.path;
                           for (char& ch : n)
                             if (ch == '/') ch = '_';
                           return n;
                         });

}  // namespace
