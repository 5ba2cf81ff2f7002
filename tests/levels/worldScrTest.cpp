// The level director: which level runs, what finishing and skipping store and load, Escape, and
// the pad it hands to the hero.
#include "LevelFixture.h"

class worldScrTest : public LevelFixture {};

TEST_F(worldScrTest, TheLevelIsTheScenesOwnUnlessTheSceneNamesOne) {
  struct Case {
    int levelId, scene, playingLevel;
  } cases[] = {{0, 3, 1}, {0, 6, 4}, {7, 3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelId) + " in scene " + std::to_string(c.scene));
    engine.build.scenes[size_t(c.scene)] = "level.json";
    open(c.scene);
    director().levelId = c.levelId;
    director().awake();
    EXPECT_EQ(MyConst::playingLevel, c.playingLevel);
  }
}

TEST_F(worldScrTest, FinishingOrSkippingKeepsTheHighestLevelOpen) {
  // Replaying level 2 after level 5 was opened must not lock levels 3 to 5 again.
  struct Case {
    int stored;  // 0: never written
    int scene;
    int after;
  } cases[] = {{0, 3, 2}, {2, 4, 3}, {5, 4, 5}, {9, 11, 10}, {10, 11, 10}};
  for (bool skip : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(skip ? "skip" : "pass") + " scene " + std::to_string(c.scene) +
                   " stored " + std::to_string(c.stored));
      engine.prefs.remove("level");
      if (c.stored) engine.prefs.setInt("level", c.stored);
      engine.build.scenes[size_t(c.scene)] = "level.json";
      open(c.scene);
      if (skip)
        ui().clkHelpSkip();
      else
        director().pass();
      EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(worldScrTest, PassStartsTheCoverWhichLoadsTheNextScene) {
  open();
  steps(70);  // the cover has faded out
  ASSERT_EQ(cover().state, levelEndBg::kIdle);
  director().pass();
  EXPECT_TRUE(director().isPass);
  EXPECT_EQ(cover().state, levelEndBg::kFadingIn);
  EXPECT_EQ(engine.sceneIndex(), 3);  // the director itself loads nothing
  steps(62);
  EXPECT_EQ(engine.sceneIndex(), 3);
  step();
  EXPECT_EQ(engine.sceneIndex(), 4);
}

TEST_F(worldScrTest, SkipClosesHelpGivesTimeBackAndLoadsTheNextScene) {
  open();
  ui().clkHelp();
  EXPECT_EQ(timeScale(), 0);
  ui().clkHelpSkip();
  EXPECT_EQ(timeScale(), 1);
  frame();
  EXPECT_EQ(engine.sceneIndex(), 4);
  EXPECT_EQ(stored(), 2);
}

TEST_F(worldScrTest, EscapeGoesToTheMenuWithTimeRunningEvenWhilePaused) {
  open();
  ui().clkPause();
  frames(20);
  ASSERT_EQ(timeScale(), 0);
  engine.input.push({.kind = kf::InputEvent::Kind::KeyDown, .key = "escape"});
  frame();
  EXPECT_EQ(engine.sceneIndex(), 0);
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(worldScrTest, ThePadMovesTheHeroOnlyWhileHeIsFreeButAReleaseAlwaysStopsHim) {
  open();
  ui().dRight();
  EXPECT_EQ(hero().mySpeed, 5);
  EXPECT_TRUE(hero().m_FacingRight);
  ui().dLeft();
  EXPECT_EQ(hero().mySpeed, -5);
  EXPECT_FALSE(hero().m_FacingRight);
  EXPECT_LT(obj("Player")->localScale().x, 0);

  hero().isBlock = true;
  ui().dRight();
  EXPECT_EQ(hero().mySpeed, -5);
  EXPECT_FALSE(hero().m_FacingRight);
  ui().uLeft();
  EXPECT_EQ(hero().mySpeed, 0);
  hero().isBlock = false;
  frame();
  EXPECT_EQ(hero().mySpeed, 0);

  // A jump while blocked is not kept for later.
  steps(30);
  ASSERT_TRUE(hero().isGrounded);
  hero().isBlock = true;
  ui().dUp();
  EXPECT_FALSE(hero().isJump);
}

TEST_F(worldScrTest, TheDirectorTakesStartedScenesTextTableAndStopsMusicWhenItIsOff) {
  LocScr::text.fill("");
  MyConst::music = 0;
  open();
  EXPECT_FALSE(LocScr::text[0].empty());  // filled in Russian, the scene's own default
  EXPECT_FALSE(director().sMusic->isPlaying());
}
