// The hero: the jump lock, what counts as ground, the gravity rooms' sides, the rightward cap and
// one death with respawn per frame.
#include <gtest/gtest.h>

#include "tests/story/StoryFixture.h"

namespace {

class PlayerScrTest : public StoryFixture {
 protected:
  // The hero hangs far from the fixture's floor, without gravity, next to a box of the test's.
  void hangAt(kf::Vec2 at) {
    hero().body.rb->setGravityScale(0);
    hero().Set(at.x, at.y);
    hero().body.rb->setVelocity({0, 0});
    step();
  }
};

struct JumpCase {
  int chapter;
  float impulses;  // upward velocity gained by two jump commands in one frame, in single jumps
};

class TwoJumpsInOneFrame : public PlayerScrTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(TwoJumpsInOneFrame, AddOneImpulseExceptInChapter14) {
  open(GetParam().chapter);
  hero().Set(0, 0);  // on the fixture's floor, wherever the chapter put him
  hero().body.rb->setGravityScale(0);
  runFor(0.5f);  // settled on the floor
  ASSERT_TRUE(hero().body.isGrounded);
  hero().goJump();
  hero().goJump();
  step();
  const float one = hero().body.jumpPower / hero().body.rb->mass * engine.time.fixedDelta;
  EXPECT_NEAR(hero().body.rb->velocity().y, GetParam().impulses * one, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Chapters, TwoJumpsInOneFrame,
                         ::testing::Values(JumpCase{3, 1}, JumpCase{14, 2}));

TEST_F(PlayerScrTest, JumpLockLastsElevenPhysicsStepsOutsideChapter14) {
  open(3);
  runFor(0.5f);
  hero().body.jumpPower = 0;  // stays on the floor, so only the lock can refuse a jump
  hero().jump();
  ASSERT_TRUE(hero().body.isJump);
  for (int i = 1; i <= 10; ++i) {
    step();
    ASSERT_TRUE(hero().body.isJump) << "step " << i;
    ASSERT_EQ(hero().body.jc, i);
  }
  step();
  EXPECT_FALSE(hero().body.isJump);
  EXPECT_EQ(hero().body.jc, 0);

  // In chapter 14 the counter never runs.
  roomScr::progress = 14;
  hero().jump();
  for (int i = 0; i < 30; ++i) step();
  EXPECT_TRUE(hero().body.isJump);
  EXPECT_EQ(hero().body.jc, 0);
}

TEST_F(PlayerScrTest, JumpInTheAirDoesNothing) {
  open(3);
  hero().body.rb->setGravityScale(0);
  hero().Set(1000, 50);
  step();
  ASSERT_FALSE(hero().body.isGrounded);
  hero().goJump();
  step();
  EXPECT_FALSE(hero().body.isJump);
  EXPECT_NEAR(hero().body.rb->velocity().y, 0, 1e-4f);
}

struct GroundCase {
  const char* tag;
  bool trigger;
  bool grounded;
};

class GroundCheck : public PlayerScrTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundCheck, CountsOnlyOtherSolidSurfaces) {
  open(3);
  box({1000, 49}, {2, 1}, GetParam().tag, GetParam().trigger);
  hangAt({1000, 50});
  EXPECT_EQ(hero().body.isGrounded, GetParam().grounded);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, GroundCheck,
    ::testing::Values(GroundCase{"", false, true}, GroundCase{"Untagged", false, true},
                      GroundCase{"Player", false, false}, GroundCase{"noJump", false, false},
                      GroundCase{"hut", false, false}, GroundCase{"", true, false}));

TEST_F(PlayerScrTest, StandingOnTheCorpseCounts) {
  open(3);
  kf::Object* corpse = obj("Corpse");
  corpse->setActive(true);
  corpse->get<kf::Rigidbody>()->setGravityScale(0);
  corpse->setPosition(1000, 49.25f);  // its top at the hero's feet
  hangAt({1000, 50});
  EXPECT_TRUE(hero().body.isGrounded);
}

struct SideCase {
  int side;
  float rotation;
  kf::Vec2 wall;   // the wall that is the floor
  float walkVy;    // vertical velocity walking right
  float jumpSign;  // sign of the horizontal push of the jump
};

class GravitySides : public PlayerScrTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(GravitySides, WalkAlongAndJumpAwayFromTheWall) {
  const SideCase& c = GetParam();
  open(29);
  hero().turnTo(c.side);
  EXPECT_FLOAT_EQ(hero().body.tr->rotation(), c.rotation);
  box(c.wall, {1, 6});
  hangAt({1000, 50});
  ASSERT_TRUE(hero().body.isGrounded);

  hero().goRight();
  step();
  EXPECT_NEAR(hero().body.rb->velocity().y, c.walkVy, 1e-3f);

  hero().goJump();
  step();
  EXPECT_GT(hero().body.rb->velocity().x * c.jumpSign, 5);

  hero().goStop();
  EXPECT_EQ(hero().body.rb->velocity().y, 0);
  EXPECT_NE(hero().body.rb->velocity().x, 0);  // the side's stop keeps the jump going
}

INSTANTIATE_TEST_SUITE_P(Sides, GravitySides,
                         ::testing::Values(SideCase{1, 270, {999, 50}, -5, +1},
                                           SideCase{2, 90, {1001, 50}, +5, -1}));

TEST_F(PlayerScrTest, OnlyRightwardSpeedIsCapped) {
  open(3);
  hero().body.rb->setGravityScale(0);
  hero().Set(1000, 50);
  hero().body.rb->setVelocity({20, 3});
  step();
  EXPECT_FLOAT_EQ(hero().body.rb->velocity().x, 9);
  EXPECT_NEAR(hero().body.rb->velocity().y, 3, 1e-4f);

  hero().body.rb->setVelocity({-20, 3});
  step();
  EXPECT_FLOAT_EQ(hero().body.rb->velocity().x, -20);
}

TEST_F(PlayerScrTest, OneDeathWithRespawnPerFrame) {
  open(3);
  hero().Set(3, 0);
  hero().die({10, 0});
  hero().die({20, 0});  // a second deadly trigger in the same frame
  kf::Object* corpse = obj("Corpse");
  ASSERT_TRUE(corpse->activeSelf());
  EXPECT_FLOAT_EQ(corpse->position().x, 3);
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 10);
  EXPECT_TRUE(obj("Die")->get<kf::AudioSource>()->isPlaying());

  frame();
  hero().die({20, 0});
  EXPECT_NEAR(corpse->position().x, 10, 0.05f);
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 20);
}

TEST_F(PlayerScrTest, DeathWithoutRespawnLeavesTheHeroWhereHeIs) {
  open(3);
  hero().Set(4, 0);
  hero().die();
  hero().die();
  EXPECT_FLOAT_EQ(obj("Corpse")->position().x, 4);
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 4);
}

TEST_F(PlayerScrTest, GroundAnimationIsForcedInTheTitleAndEndChapters) {
  for (int chapter : {1, 33}) {
    open(chapter);
    hero().Set(1000, 50);
    step();
    EXPECT_TRUE(hero().body.animator->getBool("ground")) << chapter;
  }
  open(3);
  hero().Set(1000, 50);
  step();
  EXPECT_FALSE(hero().body.animator->getBool("ground"));
}

TEST_F(PlayerScrTest, KeyInHands) {
  open(3);
  hero().getKey();
  EXPECT_TRUE(hero().key);
  EXPECT_TRUE(hero().myKey->activeSelf());
  hero().removeKey();
  EXPECT_FALSE(hero().isKey());
  EXPECT_FALSE(hero().myKey->activeSelf());
}

}  // namespace
