// The goal girl: the hero's touch freezes him and starts her fade; twenty steps later the level is
// finished. Nothing else's touch counts, and nothing counts twice.
#include "LevelFixture.h"
#include "engine/physics/Physics.h"

// Calls the girl's trigger hook with chosen colliders, then counts physics steps until her fade
// tells the director, which stores the next level and starts the cover's fade in. The last test
// lets the hero walk into her instead, so physics itself has to deliver the touch.
class lvlGhostGirlTest : public LevelFixture {
 protected:
  kf::Collider* heroCollider() { return at<kf::BoxCollider>("Player"); }
};

TEST_F(lvlGhostGirlTest, TheHerosTouchFreezesHimAndFinishesTheLevelTwentyStepsLater) {
  open();
  girl().onTriggerEnter(heroCollider());
  EXPECT_TRUE(girl().isPass);
  EXPECT_TRUE(hero().isBlock);
  // Each step takes 0.05 from an alpha of 1: nineteen leave 0.05, the twentieth reaches 0.
  steps(19);
  EXPECT_FALSE(director().isPass);
  EXPECT_NEAR(at<kf::SpriteRenderer>("Girl")->color.a, 0.05f, 1e-4);
  step();
  EXPECT_TRUE(girl().isEnd);
  EXPECT_TRUE(director().isPass);
  EXPECT_EQ(at<kf::SpriteRenderer>("Girl")->color.a, 0);
  EXPECT_EQ(cover().state, levelEndBg::kFadingIn);
  EXPECT_EQ(stored(), 2);
}

TEST_F(lvlGhostGirlTest, ASecondTouchDuringTheFadeChangesNothing) {
  open();
  girl().onTriggerEnter(heroCollider());
  steps(10);
  const float a = girl().clr.a;
  // Cleared by hand: a second touch that still counted would block him again.
  hero().isBlock = false;
  girl().onTriggerEnter(heroCollider());
  EXPECT_EQ(girl().clr.a, a);
  EXPECT_FALSE(hero().isBlock);
}

TEST_F(lvlGhostGirlTest, OnlyTheObjectNamedPlayerCounts) {
  open();
  kf::Object* other = engine.createObject("Box");
  other->tag = "Player";
  auto* c = other->add<kf::BoxCollider>();
  girl().onTriggerEnter(c);
  EXPECT_FALSE(girl().isPass);
  EXPECT_FALSE(hero().isBlock);
}

TEST_F(lvlGhostGirlTest, WalkingIntoHerOnTheFloorFinishesTheLevel) {
  open();
  hero().goRight();
  // Bounded, so a hero who never arrives fails the test instead of hanging it.
  for (int i = 0; i < 300 && !director().isPass; ++i) frame();
  EXPECT_TRUE(director().isPass);
  EXPECT_EQ(hero().rb->velocity().x, 0);
}
