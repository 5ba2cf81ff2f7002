// Moving solids: whatever moves a solid wakes the bodies touching it and carries what rests on
// it up and down with it, however it is moved (a collider with no body or a static or kinematic
// body set to a new place, a collider moved within its body, a kinematic lift driven by
// velocity). Scene: fixtures/engine/moving_solids.json, one mover per column, each with a box
// resting on it and a small box on that box's head.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace kf {
namespace {

struct Mover {
  const char* mover;  // the object that moves
  const char* rider;
  const char* top;  // rests on the rider
  bool byVelocity;  // a lift driven by its body's velocity, not moved by position
};

const Mover kMovers[] = {
    {"Plain", "RiderPlain", "TopPlain", false},
    {"Static", "RiderStatic", "TopStatic", false},
    {"Kinematic", "RiderKinematic", "TopKinematic", false},
    {"Holder/Part", "RiderHolder", "TopHolder", false},
    {"Lift", "RiderLift", "TopLift", true},
};

class MovingSolidTest : public ::testing::TestWithParam<Mover> {
 protected:
  void SetUp() override {
    PhysicsWorld::gravity = {0, -9.81f};
    std::ifstream in(std::string(KF_FIXTURE_DIR) + "/engine/moving_solids.json");
    std::stringstream ss;
    ss << in.rdbuf();
    ASSERT_TRUE(e.loadSceneFromJson(ss.str(), "moving_solids"));
    m = GetParam();
    mover = e.find(m.mover);
    rider = e.find(m.rider);
    top = e.find(m.top);
    ASSERT_TRUE(mover && rider && top);
    steps(150);  // settled and asleep
  }
  void TearDown() override { PhysicsWorld::gravity = {0, -9.81f}; }

  void steps(int n) {
    for (int i = 0; i < n; ++i) e.physics().step(0.02f);
  }
  // Moves the mover by (dx, dy) over `n` steps, as a script moving it each frame would.
  void moveBy(float dx, float dy, int n) {
    Rigidbody* lift = m.byVelocity ? mover->get<Rigidbody>() : nullptr;
    if (lift) lift->setVelocity({dx / (n * 0.02f), dy / (n * 0.02f)});
    for (int i = 0; i < n; ++i) {
      if (!lift) mover->setLocalPosition(mover->localPosition() + Vec3(dx / n, dy / n, 0));
      steps(1);
    }
    if (lift) lift->setVelocity({0, 0});
  }
  float moverTop() const { return mover->position().y + 0.2f; }

  Engine e;
  Mover m{};
  Object* mover = nullptr;
  Object* rider = nullptr;
  Object* top = nullptr;
};

TEST_P(MovingSolidTest, RidersRestAndSleepBeforeAnyMove) {
  EXPECT_NEAR(rider->position().y, 0.7f, 0.02f);
  EXPECT_NEAR(top->position().y, 1.35f, 0.03f);
  EXPECT_FALSE(rider->get<Rigidbody>()->isAwake());
}

// A solid taken away from under a sleeping body (dragged aside, or the lift switched off) lets it
// fall at once, not at its next wake.
TEST_P(MovingSolidTest, ASolidTakenAwayLetsWhatRestedOnItFallAtOnce) {
  if (m.byVelocity)
    mover->setActive(false);
  else
    mover->setLocalPosition(mover->localPosition() + Vec3(4, 0, 0));
  steps(1);
  EXPECT_TRUE(rider->get<Rigidbody>()->isAwake());
  EXPECT_LT(rider->get<Rigidbody>()->velocity().y, -0.1f);
  steps(10);  // 0.2 s of free fall: about 0.2 units down
  EXPECT_LT(rider->position().y, 0.55f);
  EXPECT_LT(top->position().y, 1.2f);
}

// Rising, the solid carries the pile on it up; it never passes through it; going down, the pile
// comes down with it.
TEST_P(MovingSolidTest, ARisingAndSinkingSolidCarriesThePileOnIt) {
  moveBy(0, 2, 50);
  EXPECT_NEAR(mover->position().y, 2, 0.02f);
  EXPECT_NEAR(rider->position().y - 0.5f, moverTop(), 0.05f) << "the rider stands on its top";
  EXPECT_NEAR(top->position().y - 0.15f, rider->position().y + 0.5f, 0.05f);
  EXPECT_NEAR(rider->position().x, mover->position().x, 0.05f);
  moveBy(0, -2, 50);
  steps(20);
  EXPECT_NEAR(rider->position().y, 0.7f, 0.05f);
  EXPECT_NEAR(top->position().y, 1.35f, 0.06f);
}

// A quick rise (a fifth of the rider's height a step) still leaves him on top.
TEST_P(MovingSolidTest, AQuickRiseStillLeavesTheRiderOnTop) {
  moveBy(0, 3, 15);
  steps(1);
  EXPECT_GE(rider->position().y - 0.5f, moverTop() - 0.05f);
  EXPECT_NEAR(rider->position().x, mover->position().x, 0.05f);
}

// Put somewhere else at one go (a room laid out again), a solid carries nothing: the rider is
// left where it was and falls; nor is a rider carried that code has just put in a place of its own.
TEST_P(MovingSolidTest, AJumpToANewPlaceCarriesNothing) {
  mover->setLocalPosition(mover->localPosition() + Vec3(0, 3, 0));
  steps(1);
  EXPECT_LT(rider->position().y, 0.75f);
  EXPECT_TRUE(rider->get<Rigidbody>()->isAwake());
  mover->setLocalPosition(mover->localPosition() + Vec3(0, -3, 0));
  steps(60);
  const Vec3 home = rider->position();
  rider->setPosition(home.x, home.y + 5);
  mover->setLocalPosition(mover->localPosition() + Vec3(0, 0.5f, 0));
  steps(1);
  EXPECT_NEAR(rider->position().y, home.y + 5, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Movers, MovingSolidTest, ::testing::ValuesIn(kMovers),
                         [](const ::testing::TestParamInfo<Mover>& i) {
                           std::string n = i.param.mover;
                           for (char& ch : n)
                             if (ch == '/') ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace kf
