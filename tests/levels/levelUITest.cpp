// The level interface: pause and its panel, help, restart, and time, which every way out of a
// stopped game must give back.
#include "LevelFixture.h"

// Drives the level interface through its button handlers and checks the time scale after each way
// into and out of a stopped game. Pause and help set the scale to zero while frames go on, so the
// panel can slide although the cover's fade, counted in physics steps, holds still. Resuming from
// pause gives time back only when the panel is up again; menu, restart and a scene change give it
// back without that slide.
class levelUITest : public LevelFixture {
 protected:
  kf::Object* panel() { return obj("LevelPause/Pause/Panel"); }
  levelPause& pause() { return *at<levelPause>("LevelPause/Pause"); }
};

TEST_F(levelUITest, PauseStopsTimeWhileThePanelSlidesDownAndResumeGivesItBackOnceUp) {
  open();
  const float rest = panel()->localPosition().y;
  ui().clkPause();
  EXPECT_EQ(timeScale(), 0);
  frames(14);
  EXPECT_FLOAT_EQ(panel()->localPosition().y, rest - 280);
  const float coverAlpha = cover().clr.a;
  frames(30);
  EXPECT_EQ(cover().clr.a, coverAlpha);  // the game stands still

  pause().resumeGame();
  // Thirteen frames are not enough for the way up, so time must still stand; two more end the
  // slide, hide the pause object and start time again.
  frames(13);
  EXPECT_EQ(timeScale(), 0);
  frames(2);
  EXPECT_FLOAT_EQ(panel()->localPosition().y, rest);
  EXPECT_FALSE(obj("LevelPause/Pause")->activeSelf());
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(levelUITest, ResumeWhileThePanelStillComesDownTakesItBackUp) {
  open();
  ui().clkPause();
  frames(5);
  pause().resumeGame();
  frames(20);
  EXPECT_FALSE(obj("LevelPause/Pause")->activeSelf());
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(levelUITest, ThePanelsMenuButtonGivesTimeBackAndOpensTheMenu) {
  open();
  ui().clkPause();
  frames(15);
  pause().clkMenu();
  EXPECT_EQ(timeScale(), 1);
  frame();
  EXPECT_EQ(engine.sceneIndex(), 0);
}

TEST_F(levelUITest, HelpShowsTheScenesHelpTextAndOkRunsTheGameAgain) {
  struct Case {
    int scene, help;
  } cases[] = {{3, 41}, {6, 44}, {11, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The same file is put at each index, so only the scene's number can choose the text: 3 gives
    // 41, 6 gives 44, 11 gives 49.
    engine.build.scenes[size_t(c.scene)] = "level.json";
    open(c.scene);
    ui().clkHelp();
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(obj("LevelHelp/HelpWindow")->activeSelf());
    EXPECT_TRUE(obj("LevelHelp/HelpWindow/Skip")->activeSelf());
    EXPECT_EQ(at<kf::UiText>("LevelHelp/HelpWindow/Text")->text, LocScr::getHelpRoom(c.help));
    // Without this, two empty strings would pass the comparison above.
    EXPECT_FALSE(LocScr::getHelpRoom(c.help).empty());
    ui().clkHelpOk();
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(obj("LevelHelp/HelpWindow")->activeSelf());
  }
}

// Below level 6's "Spin the device" a desktop says how to turn it here; a phone shows nothing more.
TEST_F(levelUITest, HelpShowsTheDesktopsWayOnlyOnADesktop) {
  engine.build.scenes[8] = "level.json";
  for (bool desktop : {true, false}) {
    SCOPED_TRACE(desktop);
    MyConst::desktop = desktop;
    open(8);
    ui().clkHelp();
    EXPECT_EQ(at<kf::UiText>("LevelHelp/HelpWindow/Text")->text, LocScr::getHelpRoom(46));
    EXPECT_EQ(obj("LevelHelp/HelpWindow/Desktop")->activeSelf(), desktop);
    if (desktop) {
      EXPECT_EQ(at<kf::UiText>("LevelHelp/HelpWindow/Desktop")->text,
                LocScr::getDesktopHelp(46) + "\n" + LocScr::desktopF1);
    }
  }
  MyConst::desktop = true;
}

// A restart pressed while help or pause had stopped time started the level frozen: the cover
// never faded and the hero never moved.
TEST_F(levelUITest, ARestartFromAStoppedGameStartsTheLevelRunning) {
  for (bool viaHelp : {false, true}) {
    SCOPED_TRACE(viaHelp ? "help" : "pause");
    open();
    if (viaHelp)
      ui().clkHelp();
    else
      ui().clkPause();
    frames(20);
    ASSERT_EQ(timeScale(), 0);
    ui().clkRestart();
    frame();
    EXPECT_EQ(engine.sceneIndex(), 3);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(obj("LevelPause/Pause")->activeSelf());
    // A scale of 1 alone does not prove the level runs; the cover's falling alpha does.
    const float a = cover().clr.a;
    frames(10);
    EXPECT_LT(cover().clr.a, a);
  }
}

TEST_F(levelUITest, LeavingTheSceneWithTimeStoppedGivesItBack) {
  open();
  ui().clkPause();
  // None of the panel's own ways out is used here.
  engine.loadScene(4);
  frame();
  EXPECT_EQ(engine.sceneIndex(), 4);
  EXPECT_EQ(timeScale(), 1);
}
