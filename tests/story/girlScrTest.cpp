// The girl: her cap on upward speed, her jump lock in every chapter, and the riding platform that
// is ground for her only while it is solid.
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "tests/story/StoryFixture.h"

namespace {

class girlScrTest : public StoryFixture {
 protected:
  girlScr& girl() { return *girlScr::instance; }
};

TEST_F(girlScrTest, ThrownUpwardSheIsCutTo6089InTheSameFrame) {
  open(21);  // the chapter table brings her in
  ASSERT_NE(girlScr::instance, nullptr);
  girl().Set(0, 0);
  girl().body.rb->setVelocity({0, 10});
  frame();
  EXPECT_LE(girl().body.rb->velocity().y, girlScr::kMaxRise + 1e-4f);
  EXPECT_GT(girl().body.rb->velocity().y, 5.5f);
}

TEST_F(girlScrTest, HerJumpLockRunsInChapter14Too) {
  open(21);
  roomScr::progress = 14;
  girl().Set(0, 0);
  runFor(0.5f);
  girl().body.jumpPower = 0;
  girl().jump();
  ASSERT_TRUE(girl().body.isJump);
  for (int i = 0; i < 11; ++i) step();
  EXPECT_FALSE(girl().body.isJump);
}

TEST_F(girlScrTest, PushedWhileStandingHerWalkAnimationFollowsThePush) {
  open(21);
  girl().Set(0, 0);
  runFor(0.3f);
  girl().body.rb->setVelocity({3, 0});
  frame();
  EXPECT_GT(girl().body.animator->getFloat("speed"), 1);
  EXPECT_EQ(girl().body.mySpeed, 0);
}

// The riding platform belongs to the house; the case runs once its behaviour is in the game.
TEST_F(girlScrTest, TheHutIsGroundForHerOnlyWhileSolidAndNeverForTheHero) {
  open(21);
  kf::Object* hut = box({1000, 49}, {2, 1}, "hut");
  auto hangOnHut = [&](PlayerScr* h) {
    kf::Rigidbody* rb = h ? h->body.rb : girl().body.rb;
    rb->setGravityScale(0);
    rb->setVelocity({0, 0});
    if (h)
      h->Set(1000, 50);
    else
      girl().Set(1000, 50);
    step();
  };
  hangOnHut(nullptr);
  EXPECT_FALSE(girl().body.isGrounded) << "no riding platform in the scene";

  if (!kf::Registry::get().find("hutScr")) GTEST_SKIP() << "the riding platform is not built yet";
  auto* hs = static_cast<kf::Behaviour*>(hut->addComponent(kf::Registry::get().create("hutScr")));
  const kf::FieldInfo* isEnable = hs->info->field("isEnable");
  ASSERT_NE(isEnable, nullptr);
  isEnable->set(hs, true);
  for (int i = 0; i < 31; ++i) frame();  // the girl looks for a platform twice a second
  hangOnHut(nullptr);
  EXPECT_TRUE(girl().body.isGrounded);
  isEnable->set(hs, false);
  step();
  EXPECT_FALSE(girl().body.isGrounded);

  isEnable->set(hs, true);
  girl().Set(0, 0);
  hangOnHut(&hero());
  EXPECT_FALSE(hero().body.isGrounded);
}

}  // namespace
