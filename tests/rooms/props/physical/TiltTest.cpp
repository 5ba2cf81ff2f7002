// The props steered by the device's tilt: the lift, the spiked ball and the gravity room.
#include <cmath>

#include "rooms/props/physical/tilt.h"
#include "tests/rooms/props/physical/PhysicalFixture.h"

namespace {

// Pushes device tilt into the engine's input and reads what the lift, the ball and the gravity
// room make of it: a position, a velocity, or the hero's force and gameSide. A tilt takes effect
// in the frames after it is pushed, so the tests push first and then run a step or a frame. The
// ball also needs a chapter past 12, and the gravity room has to be switched on before it acts.
struct LiftCase {
  float startY;
  float tiltY;
  float afterY;  // after one physics step; bounds 0 and 2, 0.05 a step
};

class LiftStep : public PhysicalFixture, public ::testing::WithParamInterface<LiftCase> {};

// The bounds are looked at before the move, not after it. From 0.02 a full downward tilt gives
// 0.02 - 0.05 = -0.03, which stands for that step; from -0.03 the next step sets the lift to 0
// instead of moving on to -0.08. A lift exactly on a bound stays there.
TEST_P(LiftStep, MovesOneStepTowardsTheTiltAndIsSetBackOntoABoundItPassed) {
  const LiftCase c = GetParam();
  kf::Object* lift = obj("Lift");
  lift->setPosition(kf::Vec3(100, c.startY, 0.5f));
  // The sideways part of the tilt must have no effect, which the unchanged x of 100 confirms.
  tilt(0.3f, c.tiltY);
  step();
  EXPECT_NEAR(lift->position().y, c.afterY, 1e-5f);
  EXPECT_FLOAT_EQ(lift->position().x, 100);
  EXPECT_FLOAT_EQ(lift->position().z, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Tilts, LiftStep,
    ::testing::Values(LiftCase{1, -1, 0.95f}, LiftCase{1, 1, 1.05f}, LiftCase{1, 0.05f, 1},
                      LiftCase{1, -0.1f, 1},        // the dead zone's edge does not move it
                      LiftCase{0.02f, -1, -0.03f},  // passes the bottom by less than a step
                      LiftCase{-0.03f, -1, 0},      // and is set back onto it
                      LiftCase{0, -1, 0}, LiftCase{1.98f, 1, 2.03f}, LiftCase{2.03f, 1, 2},
                      LiftCase{2, 1, 2}));

using BallTest = PhysicalFixture;

TEST_F(BallTest, TheTiltPushesTheBallOnlyAfterChapter12) {
  for (int chapter : {12, 13}) {
    roomScr::progress = chapter;
    kf::Rigidbody* rb = obj("Ball")->get<kf::Rigidbody>();
    tilt(0.5f, -0.25f);
    step();  // this frame's push is applied by the next step
    // Clears what the first step added, so the speed read below is the work of exactly one push.
    rb->setVelocity({0, 0});
    step();
    if (chapter == 12) {
      EXPECT_FLOAT_EQ(rb->velocity().x, 0);
      EXPECT_FLOAT_EQ(rb->velocity().y, 0);
    } else {
      const float dt = engine.time.fixedDelta;
      // The push is tilt times 40, here 0.5 * 40 = 20, and one step adds that times the step
      // length. A step of 0.02 would give 0.4.
      EXPECT_NEAR(rb->velocity().x, 0.5f * 40 * dt, 1e-3f);
      EXPECT_NEAR(rb->velocity().y, -0.25f * 40 * dt, 1e-3f);
      EXPECT_EQ(obj("Ball")->get<boll1Scr>()->pow, kf::Vec2(20, -10));
    }
  }
}

struct Facing {
  kf::Vec2 target;
  float rotation;  // the ball's local up points at the target
};

TEST_F(BallTest, TheBallKeepsItsUpAxisOnItsPoint) {
  // Each target lies 4 units from the ball at (120, 5). For the one on the right, a rotation of
  // 270 gives an up axis of (-sin 270, cos 270) = (1, 0).
  static const Facing kCases[] = {{{120, 9}, 0}, {{124, 5}, 270}, {{116, 5}, 90}, {{120, 1}, 180}};
  roomScr::progress = 13;
  kf::Object* ball = obj("Ball");
  for (const Facing& f : kCases) {
    ball->get<kf::Rigidbody>()->setVelocity({0, 0});
    ball->setPosition(120, 5);
    obj("BallTarget")->setPosition(f.target.x, f.target.y);
    frame();
    // Read after the frame, because the ball may have moved a little while it turned.
    const float p = ball->position().x;
    const kf::Vec2 up(-std::sin(ball->rotation() * kf::kDegToRad),
                      std::cos(ball->rotation() * kf::kDegToRad));
    // Adding 360 before the remainder folds a negative angle into the same range, so -90 compares
    // as 270.
    EXPECT_NEAR(std::fmod(ball->rotation() + 360.0f, 360.0f), f.rotation, 0.5f) << f.rotation;
    EXPECT_NEAR(up.x, (f.target.x - p) / 4, 0.02f);
  }
}

TEST_F(BallTest, ABallWithNoPointToFaceIsStillPushed) {
  roomScr::progress = 13;
  EXPECT_TRUE(warned("BallBare: boll1Scr.tr2: not set"));
  kf::Object* ball = obj("BallBare");
  tilt(1, 0);
  runFor(0.5f);
  EXPECT_GT(ball->get<kf::Rigidbody>()->velocity().x, 1);
  EXPECT_FLOAT_EQ(ball->rotation(), 0);
}

struct Lean {
  const char* what;
  kf::Vec2 tilt;
  kf::Vec2 force;
  int side;
};

class GravRoomLean : public PhysicalFixture, public ::testing::WithParamInterface<Lean> {};

TEST_P(GravRoomLean, TurnsTheHerosFloorTowardsTheLean) {
  const Lean c = GetParam();
  obj("GravRoom")->setActive(true);
  // No lean produces this force, so the upright case has to clear it to zero and cannot pass by
  // doing nothing.
  hero().cf->force = {3, 3};
  hero().turnTo(2);
  tilt(c.tilt.x, c.tilt.y);
  frame();
  EXPECT_EQ(hero().cf->force, c.force);
  EXPECT_EQ(hero().body.gameSide, c.side);
}

// The last two rows fix the order of the checks: left is tested first, then upright, then right.
// With (0.8, -0.8) both upright and right apply, and upright wins.
INSTANTIATE_TEST_SUITE_P(
    Leans, GravRoomLean,
    ::testing::Values(Lean{"left", {-0.8f, 0}, {-9.81f, 9.81f}, 1},
                      Lean{"upright", {0, -0.8f}, {0, 0}, 0},
                      Lean{"right", {0.8f, 0}, {9.81f, 9.81f}, 2},
                      Lean{"leftBeatsUpright", {-0.8f, -0.8f}, {-9.81f, 9.81f}, 1},
                      Lean{"uprightBeatsRight", {0.8f, -0.8f}, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BallTest, TheGravityRoomHeldFlatKeepsItsLastPull) {
  obj("GravRoom")->setActive(true);
  tilt(-1, 0);
  frame();
  ASSERT_EQ(hero().body.gameSide, 1);
  // A reading of 0.6 on both axes is too weak to take over from the left lean, whereas 0.8 is
  // enough in GravRoomLean.
  for (kf::Vec3 flat : {kf::Vec3(0, 0, -1), kf::Vec3(0.6f, -0.6f, -0.5f), kf::Vec3(-0.7f, 0, 0)}) {
    tilt(flat.x, flat.y, flat.z);
    for (int n = 0; n < 5; ++n) frame();
    EXPECT_EQ(hero().cf->force, kf::Vec2(-9.81f, 9.81f));
    EXPECT_EQ(hero().body.gameSide, 1);
    EXPECT_FLOAT_EQ(hero().body.tr->rotation(), 270);
  }
}

}  // namespace
