// The story's pause panel: it stops time, slides down and back up by frames, and its menu button
// leaves the story with the pad released.
#include "engine/audio/Audio.h"
#include "story/PauseSceneScr.h"
#include "story/StoryUiFixture.h"

namespace {

using PauseSceneScrTest = StoryUiFixture;

// Local height of the sliding block. The tests compare it with the height read at opening, so they
// hold wherever the layout puts the panel.
float panelY(const PauseSceneScr* p) { return p->pauseBlock->localPosition().y; }

// The slide has to count frames, since time scaled by 0 would never move it. It goes 20 units a
// frame, so frame 14 finds the panel 280 below its start.
TEST_F(PauseSceneScrTest, TheButtonOpensThePanelWhichSlidesDownAndBackWhileTimeStandsStill) {
  roomScr::instance->sClick->stop();
  ui->clkPause();
  EXPECT_TRUE(roomScr::instance->sClick->isPlaying());
  ASSERT_TRUE(ui->pause->activeSelf());
  EXPECT_EQ(engine.time.timeScale, 0);
  PauseSceneScr* p = ui->pause->get<PauseSceneScr>();
  const float top = panelY(p);

  for (int i = 1; i <= 14; ++i) {
    frame();
    EXPECT_FLOAT_EQ(panelY(p), top - 20 * i) << "frame " << i;
  }
  frames(3);
  EXPECT_FLOAT_EQ(panelY(p), top - PauseSceneScr::kDrop);
  EXPECT_FALSE(p->isStart);

  p->resumeGame();
  // The way back keeps the panel shown and time stopped for 14 frames. The fifteenth hides it,
  // restores the height and starts time, all together.
  for (int i = 1; i <= 14; ++i) {
    frame();
    ASSERT_TRUE(ui->pause->activeSelf()) << "frame " << i;
    EXPECT_EQ(engine.time.timeScale, 0) << "frame " << i;
  }
  frame();
  EXPECT_FALSE(ui->pause->activeSelf());
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_FLOAT_EQ(panelY(p), top);

  // Shown again, it comes down from the same place.
  ui->clkPause();
  frame();
  EXPECT_FLOAT_EQ(panelY(p), top - 20);
}

TEST_F(PauseSceneScrTest, ContinuePressedWhileThePanelIsStillComingDownClosesItAllTheSame) {
  ui->clkPause();
  PauseSceneScr* p = ui->pause->get<PauseSceneScr>();
  // Five frames bring the panel 100 units down, so the return starts in the middle of the slide.
  // The 20 frames after it leave more than the 15 a full return takes.
  frames(5);
  p->resumeGame();
  frames(20);
  EXPECT_FALSE(ui->pause->activeSelf());
  EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(PauseSceneScrTest, MenuLeavesTheStoryWithThePadReleasedAndTimeRunning) {
  ui->clkPause();
  frames(15);
  // A locked pad, a shown crack and a half-entered sequence are planted so that the clearing can
  // be seen. They are checked before the next frame, while the story's interface is still there to
  // read.
  RoomUI::block = RoomUI::block_r = true;
  ui->cracks[4]->setActive(true);
  ui->lint = 3;
  ui->pause->get<PauseSceneScr>()->clkMenu();
  EXPECT_FALSE(RoomUI::block || RoomUI::block_r);
  EXPECT_FALSE(ui->cracks[4]->activeSelf());
  EXPECT_EQ(ui->lint, 0);
  EXPECT_EQ(engine.time.timeScale, 1);
  frame();
  EXPECT_EQ(engine.sceneIndex(), 0);
}

}  // namespace
