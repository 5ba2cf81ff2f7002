// The level hero: running and stopping at once, turning, jumping only off something solid, the
// block flags, and what his ground probe counts as ground.
#include "LevelFixture.h"
#include "engine/physics/Physics.h"
#include "story/roomScr.h"

// Gives the landed hero orders through his go methods and reads the result from his rigidbody,
// flags and animator. Orders set his speed and facing, and the frames that follow carry the speed
// to the body unless a block flag prevents it. SetUp opens the level and lets him land first,
// because a jump is taken only while his probe reports ground.
class lvlPlayerScrTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    open();
    steps(30);  // he has landed
  }
  kf::Rigidbody* body() { return hero().rb; }
  // A box to stand on, high above the level's floor.
  kf::Object* box(kf::Vec2 at, const std::string& tag, bool trigger) {
    kf::Object* o = engine.createObject("Box");
    o->tag = tag;
    o->setPosition(at.x, at.y);
    auto* c = o->add<kf::BoxCollider>();
    c->size = {4, 1};
    c->isTrigger = trigger;
    // Rebuilt last, once the size and the trigger flag are set.
    c->rebuild();
    return o;
  }
};

TEST_F(lvlPlayerScrTest, HeRunsAtHisSpeedAndStopsTheFrameHeIsAskedTo) {
  ASSERT_TRUE(hero().isGrounded);
  hero().goRight();
  frames(10);
  EXPECT_FLOAT_EQ(body()->velocity().x, 5);
  const float x = obj("Player")->position().x;
  EXPECT_GT(x, -6);
  hero().goStop();
  frame();
  EXPECT_EQ(body()->velocity().x, 0);
  frames(10);
  EXPECT_NEAR(obj("Player")->position().x, x, 0.1);
}

TEST_F(lvlPlayerScrTest, HeTurnsOnlyWhenTheDirectionChanges) {
  hero().goRight();
  EXPECT_TRUE(hero().m_FacingRight);
  EXPECT_GT(obj("Player")->localScale().x, 0);
  hero().goLeft();
  // A turn mirrors the x scale, so a second goLeft that turned him again would make it positive
  // and fail below.
  hero().goLeft();
  EXPECT_FALSE(hero().m_FacingRight);
  EXPECT_LT(obj("Player")->localScale().x, 0);
}

TEST_F(lvlPlayerScrTest, AJumpPushesOffTheGroundAndNothingHappensInTheAir) {
  const float y0 = obj("Player")->position().y;
  hero().goJump();
  EXPECT_TRUE(hero().isJump);
  frames(10);
  const float up = obj("Player")->position().y;
  EXPECT_GT(up, y0 + 0.5f);
  ASSERT_FALSE(hero().isGrounded);
  const float vy = body()->velocity().y;
  // Cleared so that a jump accepted in the air would show by setting it again.
  hero().isJump = false;
  hero().goJump();
  EXPECT_FALSE(hero().isJump);
  step();
  EXPECT_LT(body()->velocity().y, vy);  // only gravity acted
}

TEST_F(lvlPlayerScrTest, WhileBlockedHeStandsAndTakesNoOrderButAStop) {
  hero().goRight();
  frames(3);
  hero().isBlock = true;
  frame();
  EXPECT_EQ(body()->velocity().x, 0);
  hero().goLeft();
  hero().goJump();
  // Still 5 from the goRight before the block: goLeft was refused, not stored for later.
  EXPECT_EQ(hero().mySpeed, 5);
  EXPECT_FALSE(hero().isJump);
  hero().goStop();
  EXPECT_EQ(hero().mySpeed, 0);
  hero().isBlock = false;
  // The stop given during the block holds after it, so he does not run on when freed.
  frames(5);
  EXPECT_EQ(body()->velocity().x, 0);
}

TEST_F(lvlPlayerScrTest, WithMyBlockPhysicsAloneMovesHim) {
  hero().myBlock = true;
  // Had his own speed been applied, the body would move at 5 and not keep its -2.
  hero().mySpeed = 5;
  body()->setVelocity({-2, 0});
  frame();
  EXPECT_FLOAT_EQ(body()->velocity().x, -2);
}

TEST_F(lvlPlayerScrTest, TheGroundProbeCountsOnlySolidsThatAreNotCharactersOrMarkedNotFloor) {
  struct Case {
    const char* tag;
    bool trigger, ground;
  } cases[] = {{"", false, true},
               {"Player", false, false},
               {"noJump", false, false},
               {"hut", false, false},
               {"", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " trigger" : ""));
    // Held still in the air over a box that reaches his probe.
    kf::Object* b = box({20, 10}, c.tag, c.trigger);
    // Without gravity he keeps his height: the box is 1 high around y 10, so its top is at 10.5,
    // 0.4 below the 10.9 he is set to.
    body()->setGravityScale(0);
    hero().Set(20, 10.9f);
    body()->setVelocity({0, 0});
    frame();
    EXPECT_EQ(hero().isGrounded, c.ground);
    engine.destroy(b);
    // The box has to be gone before the next case puts another in the same place.
    frame();
  }
}

TEST_F(lvlPlayerScrTest, TheAnimatorShowsGroundAsTheStoryHeroDoes) {
  struct Case {
    // The cases sit on both sides of each edge: 1 and 2, 32 and 33.
    int progress;
    bool shown;  // in the air
  } cases[] = {{0, true}, {1, true}, {2, false}, {32, false}, {33, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    roomScr::progress = c.progress;
    hero().Set(0, 3);
    frame();
    ASSERT_FALSE(hero().isGrounded);
    EXPECT_EQ(hero().animator->getBool("ground"), c.shown);
    // Time to come down before the next case lifts him again.
    steps(60);
  }
}

TEST_F(lvlPlayerScrTest, SetPlacesHimWithZeroDepth) {
  hero().Set(1, 2);
  EXPECT_EQ(obj("Player")->position(), kf::Vec3(1, 2, 0));
  hero().SetX(3);
  hero().SetY(4);
  EXPECT_EQ(obj("Player")->position(), kf::Vec3(3, 4, 0));
}
