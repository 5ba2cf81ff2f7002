// The cover: its fade out at the start and in at the end, counted in physics steps, and the load
// of the next scene when it is opaque, sprites or none.
#include "LevelFixture.h"

class levelEndBgTest : public LevelFixture {};

TEST_F(levelEndBgTest, ItFadesOutOverSixtyThreeStepsAndStaysIdle) {
  open();
  kf::SpriteRenderer* sprite = at<kf::SpriteRenderer>("Cover");
  // The first frame ran no step of its own worth counting on: start from a known alpha.
  cover().clr.a = 1;
  cover().state = levelEndBg::kFadingOut;
  step();
  EXPECT_NEAR(sprite->color.a, 1 - 0.016f, 1e-5);
  steps(61);
  EXPECT_EQ(cover().state, levelEndBg::kFadingOut);
  step();
  EXPECT_EQ(cover().state, levelEndBg::kIdle);
  EXPECT_EQ(sprite->color.a, 0);
  steps(200);
  EXPECT_EQ(engine.sceneIndex(), 3);
}

TEST_F(levelEndBgTest, TheFadeWaitsWhileTimeStandsStill) {
  open();
  const float a = cover().clr.a;
  engine.time.timeScale = 0;
  frames(30);
  EXPECT_EQ(cover().clr.a, a);
}

TEST_F(levelEndBgTest, FadingInLoadsTheNextSceneInTheStepItBecomesOpaque) {
  struct Case {
    const char* file;
  } cases[] = {{"level.json"}, {"bareCover.json"}};  // a cover without sprites must load it too
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    engine.build.scenes[3] = c.file;
    open();
    cover().clr.a = 0;
    cover().state = levelEndBg::kFadingIn;
    steps(62);
    EXPECT_EQ(cover().state, levelEndBg::kFadingIn);
    step();
    EXPECT_EQ(engine.sceneIndex(), 4);
  }
}
