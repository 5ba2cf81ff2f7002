// Drawing the bodies between their physics steps (Engine::interpolateDraw), on a fake clock: a
// body moving steadily is drawn advancing by even steps at any frame rate, what it carries and
// what follows it move with it, and a body moved by code, jumping, or just made is drawn where it
// is. With interpolation off (headless runs) the picture is the state, as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"

using namespace kf;

namespace {

// Moves its object by `jump` in x in its next physics-step hook, once asked.
class Jumper : public Behaviour {
 public:
  float jump = 0;
  void fixedUpdate() override {
    if (jump == 0) return;
    Vec3 p = object->position();
    object->setPosition(p.x + jump, p.y);
    jump = 0;
  }
};

}  // namespace

KF_REGISTER(Jumper) { c.field("jump", &Jumper::jump); }

namespace {

const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Ball", "position": [-4, 0], "components": [
      {"type": "SpriteRenderer", "size": [1, 1], "color": [1, 0, 0, 1]},
      {"type": "Rigidbody", "gravityScale": 0, "freezeRotation": true},
      {"type": "CircleCollider", "radius": 0.5},
      {"type": "Jumper"}
    ], "children": [
      {"name": "Hat", "position": [0, 0.8], "components": [
          {"type": "SpriteRenderer", "size": [0.5, 0.3], "color": [0, 0, 1, 1]}]}
    ]},
  {"name": "Grip", "components": [{"type": "SpriteRenderer", "size": [0.2, 0.2], "color": [0, 1, 0, 1]}]}
]})";

class SmoothDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.loadSceneFromJson(kScene, "smooth"));
    ball = engine.find("Ball");
    hat = engine.find("Ball/Hat");
    grip = engine.find("Grip");
    cam = engine.find("Camera");
    engine.frame(1.0f / 60);
    ball->get<Rigidbody>()->setVelocity({speed, 0});
  }

  // Where the item drawn for `o` stands this frame (told apart by their colours).
  Vec2 drawn(const Object* o) const {
    const Color c = o->get<SpriteRenderer>()->color;
    DrawList list = engine.drawList();
    for (const DrawItem& d : list.world)
      if (d.color.r == c.r && d.color.g == c.g && d.color.b == c.b) return {d.tx, d.ty};
    ADD_FAILURE() << o->name << " is not drawn";
    return {};
  }
  float cameraX() const { return engine.drawList().cameraPos.x; }

  // The drawn x of `o` after each of `n` frames of `dt`, the follower placed every frame as a
  // game's late hook would.
  std::vector<float> run(float dt, int n, const Object* o) {
    std::vector<float> xs;
    for (int i = 0; i < n; ++i) {
      engine.frame(dt);
      follow();
      xs.push_back(drawn(o).x);
    }
    return xs;
  }
  void follow() {
    const Vec3 p = ball->position();
    grip->setPosition(p.x, p.y);
    engine.drawAlong(grip, ball);
    cam->setPosition({p.x + 1, 0, -10});
    engine.drawAlong(cam, ball, true, false);
  }

  static std::vector<float> steps(const std::vector<float>& xs) {
    std::vector<float> d;
    for (size_t i = 1; i < xs.size(); ++i) d.push_back(xs[i] - xs[i - 1]);
    return d;
  }

  const float speed = 3;  // units a second
  Engine engine;
  Object *ball = nullptr, *hat = nullptr, *grip = nullptr, *cam = nullptr;
};

TEST_F(SmoothDrawTest, ASteadyBodyIsDrawnAdvancingByEvenStepsAtEveryFrameRate) {
  engine.interpolateDraw = true;
  for (float rate : {60.0f, 120.0f, 144.0f, 75.0f, 30.0f}) {
    SCOPED_TRACE(rate);
    run(1 / rate, 10, ball);  // past the first steps
    const std::vector<float> d = steps(run(1 / rate, 60, ball));
    const float expected = speed / rate;
    for (size_t i = 0; i < d.size(); ++i)
      ASSERT_NEAR(d[i], expected, expected * 0.1f) << "frame " << i;
    // Never ahead of the state, and at most one step behind it.
    const float lag = ball->position().x - drawn(ball).x;
    EXPECT_GE(lag, -1e-4f);
    EXPECT_LE(lag, speed * engine.time.fixedDelta + 1e-4f);
  }
}

TEST_F(SmoothDrawTest, WithoutInterpolationThePictureIsTheStateAndStandsStillEverySixthFrame) {
  ASSERT_FALSE(engine.interpolateDraw) << "off unless a window asks for it";
  const std::vector<float> xs = run(1.0f / 60, 30, ball);
  EXPECT_EQ(drawn(ball).x, ball->position().x);
  EXPECT_EQ(drawn(hat).x, hat->position().x);
  EXPECT_EQ(cameraX(), cam->position().x);
  EXPECT_EQ(drawn(grip).x, grip->position().x);
  const std::vector<float> d = steps(xs);
  EXPECT_EQ(std::count(d.begin(), d.end(), 0.0f), 5) << "50 steps a second under 60 frames";
}

TEST_F(SmoothDrawTest, WhatTheBodyCarriesAndWhatFollowsItAreDrawnWithIt) {
  engine.interpolateDraw = true;
  run(1.0f / 144, 10, ball);
  for (int i = 0; i < 40; ++i) {
    engine.frame(1.0f / 144);
    follow();
    const Vec2 b = drawn(ball);
    EXPECT_NEAR(drawn(hat).x - b.x, 0, 1e-4f);
    EXPECT_NEAR(drawn(hat).y - b.y, 0.8f, 1e-4f);
    EXPECT_NEAR(drawn(grip).x - b.x, 0, 1e-4f) << "the grip follows the drawn ball";
    EXPECT_NEAR(cameraX() - b.x, 1, 1e-4f) << "the camera keeps to the drawn ball";
  }
  // Let go of: drawn where it is.
  engine.drawAlong(grip, nullptr);
  engine.frame(1.0f / 144);
  EXPECT_EQ(drawn(grip).x, grip->position().x);
}

TEST_F(SmoothDrawTest, ABodyMovedByCodeOrJumpingIsDrawnWhereItIsAtOnce) {
  engine.interpolateDraw = true;
  run(1.0f / 144, 10, ball);
  // Moved by code between frames (a respawn): where it is, at once.
  ball->setPosition(5, 2);
  EXPECT_EQ(drawn(ball).x, 5);
  EXPECT_EQ(drawn(ball).y, 2);
  // The next step starts from there: no drawing back across the move.
  for (float x : run(1.0f / 144, 20, ball)) EXPECT_GE(x, 5);
  // Moved far within a physics-step hook: a jump, not motion over the step.
  ball->get<Jumper>()->jump = 6;
  float before = ball->position().x;
  while (ball->position().x < before + 5) engine.frame(1.0f / 144);
  EXPECT_NEAR(drawn(ball).x, ball->position().x, 1e-4f);
}

TEST_F(SmoothDrawTest, ABodyMadeSinceTheLastStepIsDrawnWhereItIs) {
  engine.interpolateDraw = true;
  run(1.0f / 144, 10, ball);
  Object* copy = engine.instantiate(ball, Vec3{0, 3, 0});
  copy->get<SpriteRenderer>()->color = {1, 1, 0, 1};
  EXPECT_EQ(drawn(copy).x, 0);
  EXPECT_EQ(drawn(copy).y, 3);
  engine.frame(1.0f / 144);
  EXPECT_NEAR(drawn(copy).x, copy->position().x, 1e-4f);
}

}  // namespace
