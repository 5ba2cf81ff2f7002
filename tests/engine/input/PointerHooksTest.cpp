// Pointer hooks on colliders: down on the topmost, drag while held, up to the
// one pressed wherever the finger lifts, exit when the pointer leaves.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

class Touchable : public Behaviour {
 public:
  int down = 0, drag = 0, up = 0, over = 0, exit = 0;
  void onPointerDown(const PointerHit&) override { ++down; }
  void onPointerDrag(const PointerHit&) override { ++drag; }
  void onPointerUp(const PointerHit&) override { ++up; }
  void onPointerOver(const PointerHit&) override { ++over; }
  void onPointerExit(const PointerHit&) override { ++exit; }
};

}  // namespace

KF_REGISTER(Touchable) {}

namespace {

// A camera showing 16 x 9 units on a 1600 x 900 screen: 100 pixels a unit,
// the origin in the middle. Two overlapping boxes, the trigger one drawn on top.
const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 4.5}]},
  {"name": "Back", "components": [
    {"type": "SpriteRenderer", "sortingOrder": 1}, {"type": "BoxCollider", "size": [4, 4]}, {"type": "Touchable"}]},
  {"name": "Front", "position": [1, 0], "components": [
    {"type": "SpriteRenderer", "sortingOrder": 5}, {"type": "BoxCollider", "size": [1, 1], "isTrigger": true},
    {"type": "Touchable"}]}
]})";

class PointerHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.platform().setScreenSize({1600, 900});
    ASSERT_TRUE(engine.loadSceneFromJson(kScene));
    back = engine.find("Back")->get<Touchable>();
    front = engine.find("Front")->get<Touchable>();
    frame();
  }
  void pointer(InputEvent::Kind k, Vec2 world) {
    InputEvent e;
    e.kind = k;
    e.pos = {800 + world.x * 100, 450 + world.y * 100};
    engine.input.push(e);
    frame();
  }
  void frame() { engine.frame(1.0f / 60); }
  Engine engine;
  Touchable* back = nullptr;
  Touchable* front = nullptr;
};

TEST_F(PointerHooksTest, TheTopmostColliderTakesThePressEvenATrigger) {
  pointer(InputEvent::Kind::PointerDown, {1, 0});
  EXPECT_EQ(front->down, 1);
  EXPECT_EQ(back->down, 0);
  pointer(InputEvent::Kind::PointerUp, {1, 0});
  pointer(InputEvent::Kind::PointerDown, {-1, 0});
  EXPECT_EQ(back->down, 1);
}

TEST_F(PointerHooksTest, DragFollowsThePressAndUpGoesToThePressedOne) {
  pointer(InputEvent::Kind::PointerDown, {-1, 0});
  pointer(InputEvent::Kind::PointerMove, {-1.5f, 1});
  pointer(InputEvent::Kind::PointerMove, {6, 3});  // off every collider, still held
  EXPECT_EQ(back->drag, 2);
  pointer(InputEvent::Kind::PointerUp, {6, 3});
  EXPECT_EQ(back->up, 1) << "released away from it, the pressed collider still hears of it";
  EXPECT_EQ(front->up, 0);
  frame();
  EXPECT_EQ(back->drag, 2) << "no drag after the release";
}

TEST_F(PointerHooksTest, OverWhileHoveringAndExitOnLeaving) {
  pointer(InputEvent::Kind::PointerMove, {-1, 0});
  frame();
  EXPECT_EQ(back->over, 2);
  pointer(InputEvent::Kind::PointerMove, {1, 0});  // onto the front box
  EXPECT_EQ(back->exit, 1);
  pointer(InputEvent::Kind::PointerMove, {7, 4});
  EXPECT_EQ(front->exit, 1);
  EXPECT_EQ(back->exit, 1);
}

}  // namespace
