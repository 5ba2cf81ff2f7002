// The story scene as shipped: in every chapter the characters land on a floor right where the
// chapter table puts them, and a jump clears what the rooms are built around.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "story/PlayerScr.h"
#include "story/girlScr.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

namespace {

// The story scene as the game loads it.
class storyFrame : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    MyConst::sound = 0;
  }
  void open(int chapter) {
    engine.prefs.setInt("progress", chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
    engine.frame(1.0f / 60);
  }
};

class storyFrameTest : public storyFrame, public ::testing::WithParamInterface<int> {};

TEST_P(storyFrameTest, CharactersStandWhereTheChapterPutsThem) {
  const int chapter = GetParam();
  open(chapter);
  PlayerScr* hero = PlayerScr::instance;
  girlScr* girl = roomScr::instance->girl;
  const kf::Vec3 heroAt = hero->body.tr->position();
  const bool withGirl = girl->object->activeSelf();
  const kf::Vec3 girlAt = girl->object->position();
  for (int i = 0; i < 90; ++i) engine.frame(1.0f / 60);

  // The title and the swipe (chapters 0 and 1) take the first room's floor away and hold the
  // hero in the air (chapter 35 lays out chapter 0); chapter 34 floats with gravity off.
  const int laidOut = chapter == 35 ? 0 : chapter;
  EXPECT_EQ(hero->body.isGrounded, laidOut > 1 && laidOut != 34);
  EXPECT_NEAR(hero->body.tr->position().x, heroAt.x, 0.05f);
  EXPECT_NEAR(hero->body.tr->position().y, heroAt.y, 0.6f);
  // She is back from chapter 20, where the house stands her up by her picture.
  EXPECT_EQ(withGirl, chapter >= 20 && chapter <= 27);
  if (withGirl) {
    EXPECT_TRUE(girl->body.isGrounded);
    EXPECT_NEAR(girl->body.tr->position().x, girlAt.x, 0.05f);
    EXPECT_NEAR(girl->body.tr->position().y, girlAt.y, 0.6f);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, storyFrameTest, ::testing::Range(0, 36));

TEST_F(storyFrame, OneJumpClearsTwoAndAHalfUnitsAndTheGirlsLessThanTwo) {
  open(27);
  for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
  PlayerScr* hero = PlayerScr::instance;
  girlScr* girl = girlScr::instance;
  ASSERT_TRUE(hero->body.isGrounded && girl->body.isGrounded);
  const float heroFloor = hero->body.tr->position().y, girlFloor = girl->body.tr->position().y;
  hero->goJump();
  girl->goJump();
  float heroTop = heroFloor, girlTop = girlFloor;
  for (int i = 0; i < 120; ++i) {
    engine.frame(1.0f / 60);
    heroTop = std::max(heroTop, hero->body.tr->position().y);
    girlTop = std::max(girlTop, girl->body.tr->position().y);
  }
  EXPECT_GT(heroTop - heroFloor, 2.5f);
  EXPECT_LT(heroTop - heroFloor, 3.2f);
  EXPECT_GT(girlTop - girlFloor, 1.6f);  // her rise is capped at 6.089
  EXPECT_LT(girlTop - girlFloor, 2.0f);
}

}  // namespace
