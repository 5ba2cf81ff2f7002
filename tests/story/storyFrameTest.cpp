// The story scene's frame as shipped: in every chapter the characters land on a floor right where
// the chapter table puts them.
#include <gtest/gtest.h>

#include <cmath>

#include "core/MyConst.h"
#include "engine/core/Engine.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/roomScr.h"

namespace {

class storyFrameTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    engine.build.contentDir = KF_CONTENT_DIR;
    engine.audio.setContentDir(KF_CONTENT_DIR);
    engine.build.scenes = {"", "scenes/story/frame.json"};
    kf::PhysicsWorld::gravity = {0, -9.81f};
    MyConst::sound = 0;
    MyConst::isKeyOn23 = 0;
  }
  kf::Engine engine;
};

TEST_P(storyFrameTest, CharactersStandWhereTheChapterPutsThem) {
  const int chapter = GetParam();
  engine.prefs.setInt("progress", chapter);
  ASSERT_TRUE(engine.loadSceneNow(1));
  engine.frame(1.0f / 60);
  PlayerScr* hero = PlayerScr::instance;
  girlScr* girl = roomScr::instance->girl;
  const kf::Vec3 heroAt = hero->tr->position();
  const bool withGirl = girl->object->activeSelf();
  const kf::Vec3 girlAt = girl->tr->position();
  for (int i = 0; i < 90; ++i) engine.frame(1.0f / 60);

  // Chapter 34 floats over the first room with gravity off.
  EXPECT_EQ(hero->isGrounded, chapter != 34);
  EXPECT_NEAR(hero->tr->position().x, heroAt.x, 0.05f);
  EXPECT_NEAR(hero->tr->position().y, heroAt.y, 0.6f);
  EXPECT_EQ(withGirl, chapter >= 21 && chapter <= 27);
  if (withGirl) {
    EXPECT_TRUE(girl->isGrounded);
    EXPECT_NEAR(girl->tr->position().x, girlAt.x, 0.05f);
    EXPECT_NEAR(girl->tr->position().y, girlAt.y, 0.6f);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, storyFrameTest, ::testing::Range(0, 36));

TEST(storyFrame, OneJumpClearsTwoAndAHalfUnitsAndTheGirlsLessThanTwo) {
  kf::Engine engine;
  engine.build.contentDir = KF_CONTENT_DIR;
  engine.audio.setContentDir(KF_CONTENT_DIR);
  engine.build.scenes = {"", "scenes/story/frame.json"};
  kf::PhysicsWorld::gravity = {0, -9.81f};
  MyConst::sound = 0;
  engine.prefs.setInt("progress", 27);
  ASSERT_TRUE(engine.loadSceneNow(1));
  for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
  PlayerScr* hero = PlayerScr::instance;
  girlScr* girl = girlScr::instance;
  ASSERT_TRUE(hero->isGrounded && girl->isGrounded);
  const float heroFloor = hero->tr->position().y, girlFloor = girl->tr->position().y;
  hero->goJump();
  girl->goJump();
  float heroTop = heroFloor, girlTop = girlFloor;
  for (int i = 0; i < 120; ++i) {
    engine.frame(1.0f / 60);
    heroTop = std::max(heroTop, hero->tr->position().y);
    girlTop = std::max(girlTop, girl->tr->position().y);
  }
  EXPECT_GT(heroTop - heroFloor, 2.5f);
  EXPECT_LT(heroTop - heroFloor, 3.2f);
  EXPECT_GT(girlTop - girlFloor, 1.6f);  // her rise is capped at 6.089
  EXPECT_LT(girlTop - girlFloor, 2.0f);
}

}  // namespace
