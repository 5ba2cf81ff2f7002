// The last level's director and its girl: the rescue by Pause and its window, the light, the
// scene's parts switched by the marker, and the door's freeze.
#include "LastLevelFixture.h"
#include "engine/ui/Ui.h"
#include "levels/last/changeColors.h"
#include "levels/last/lastLevelDoor.h"

// Walks the real last scene through its stages: the girl is touched, Pause either rescues her or
// merely pauses, darkness follows, the light frees the hero, and the marker and the door lead to
// the ending. The stages depend on each other, so a test reaches its own through the fixture's
// helpers, which call the hooks and let the needed time pass. Time limits are checked by counting
// physics steps or seconds on both sides of the moment something changes.
class lastLevelScrTest : public LastLevelFixture {};

TEST_F(lastLevelScrTest, TheTouchBlocksTheHeroAndTheFadeRunsAbout200Steps) {
  open();
  touch();
  EXPECT_TRUE(director().flag);
  EXPECT_TRUE(hero().isBlock);
  // One step short of the end: the flag still stands after 199 steps and drops on the 200th.
  steps(199);
  EXPECT_TRUE(girl().isPass);
  EXPECT_TRUE(director().flag);
  step();
  EXPECT_FALSE(director().flag);
  EXPECT_EQ(at<kf::SpriteRenderer>("Girl/Look")->color.a, 0);
  EXPECT_EQ(cover().state, LevelEndBg2::kFadingIn);
  // Gone for good: no more steps, and a second touch starts nothing.
  EXPECT_FALSE(girl().enabled);
  // Clears what the first touch left set, so that neither flag can be what prevents a second
  // start. The hero is then moved away and back to make a new contact through the physics, not
  // through the hook.
  girl().isMove = false;
  hero().isBlock = false;
  obj("Player")->setPosition({-5, -1.8f, 0});
  steps(3);
  obj("Player")->setPosition({4.5f, -1.8f, 0});
  steps(3);
  EXPECT_FALSE(director().flag);
}

TEST_F(lastLevelScrTest, PauseDuringTheFadeSavesHerAndTheRescueGoesOn) {
  open();
  rescue();
  EXPECT_FALSE(girl().isPass);
  // The same button would normally stop time; here the rescue needs it running.
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_TRUE(obj("Rescue")->activeInHierarchy());
  EXPECT_FALSE(obj("LevelPause/Pause")->activeInHierarchy());
  EXPECT_FALSE(obj("LevelUI/PauseButton")->activeSelf());
  EXPECT_FALSE(obj("LevelUI/HelpButton")->activeSelf());
  const auto* look = at<kf::SpriteRenderer>("Girl/Look");
  EXPECT_EQ(look->color.a, 1);
  EXPECT_EQ(look->sortingOrder, lastLevelScr::kRescuedOrder);
  EXPECT_EQ(at<kf::SpriteRenderer>("Player")->sortingOrder, lastLevelScr::kRescuedOrder);
  // Well past the 200 steps of a whole fade, so one that was merely delayed would have shown by
  // now.
  steps(300);
  EXPECT_EQ(look->color.a, 1);
  EXPECT_NE(cover().state, LevelEndBg2::kFadingIn);
  EXPECT_TRUE(hero().isBlock);  // until the light
}

TEST_F(lastLevelScrTest, PauseOnTheStepSheIsGoneIsAnOrdinaryPause) {
  open();
  touch();
  // The window closes with the fade: Pause after 10 steps rescues her, after 200 it stops the
  // game.
  steps(200);
  director().clkPause();
  EXPECT_TRUE(obj("LevelPause/Pause")->activeInHierarchy());
  EXPECT_EQ(engine.time.timeScale, 0);
  EXPECT_FALSE(obj("Rescue")->activeInHierarchy());
}

TEST_F(lastLevelScrTest, PauseBeforeHerTouchIsAnOrdinaryPause) {
  open();
  director().clkPause();
  EXPECT_TRUE(obj("LevelPause/Pause")->activeInHierarchy());
  EXPECT_EQ(engine.time.timeScale, 0);
}

TEST_F(lastLevelScrTest, TheDarknessWritesItsCaption) {
  open();
  rescue();
  // The darkness comes some time after the rescue; by 1.5 seconds it is up and its caption is
  // complete.
  seconds(1.5f);
  ASSERT_TRUE(obj("Dark")->activeInHierarchy());
  const auto* tm = at<kf::TextMesh>("Dark/Caption");
  EXPECT_EQ(tm->text, "You need to find the light");
  EXPECT_EQ(tm->sortingOrder, lastLevelScr::kCaptionOrder);
  EXPECT_TRUE(obj("LevelUI/LightButton")->activeInHierarchy());
  EXPECT_FALSE(at<kf::Animator>("Rescue")->enabled);
}

TEST_F(lastLevelScrTest, TheLightTurnsTheLampFullYellowAndFreesTheHero) {
  open();
  lit();
  EXPECT_TRUE(director().isLight);
  EXPECT_FALSE(obj("Dark")->activeInHierarchy());
  EXPECT_TRUE(obj("Light")->activeInHierarchy());
  const kf::Color c = at<kf::UiImage>("LevelUI/LightButton")->color;
  EXPECT_EQ(c.r, 1);
  EXPECT_EQ(c.g, 1);
  EXPECT_EQ(c.b, 0);
  EXPECT_EQ(c.a, 1);
  EXPECT_FALSE(hero().isBlock);
  EXPECT_TRUE(girl().moveFor);
}

TEST_F(lastLevelScrTest, TheLightButtonBeforeTheDarknessDoesNothing) {
  open();
  director().clkLight();
  rescue();
  // No time has passed since the rescue, so the darkness is not up and the press must neither
  // light the lamp nor free the hero.
  director().clkLight();  // the flash, not yet the dark
  EXPECT_FALSE(director().isLight);
  EXPECT_FALSE(obj("Light")->activeInHierarchy());
  EXPECT_TRUE(hero().isBlock);
}

TEST_F(lastLevelScrTest, SheRunsWithTheHeroAndNeverStandsWhereHeDoes) {
  open();
  lit();
  hero().goLeft();
  frames(20);
  EXPECT_LT(at<kf::Rigidbody>("Girl")->velocity().x, 0);
  EXPECT_FALSE(at<kf::SpriteRenderer>("Girl/Look")->flipX);
  hero().goStop();
  frames(2);
  // Puts her 0.05 from the hero, too close to stay.
  const float close = obj("Player")->position().x + 0.05f;
  obj("Girl")->setPosition({close, -1.8f, 0});
  frame();
  // The distance is measured from where she was put, not from the hero, and either direction will
  // do.
  EXPECT_NEAR(std::fabs(obj("Girl")->position().x - close), fakeGirl::kApart, 0.02f);
}

TEST_F(lastLevelScrTest, TheMarkerSwitchesTheScenesPartsOnce) {
  open();
  lit();
  auto* marker = at<changeColors>("Light/Marker");
  marker->onTriggerEnter(at<kf::BoxCollider>("Girl"));
  EXPECT_TRUE(obj("MenuLook")->activeSelf());
  EXPECT_TRUE(obj("Bell")->activeSelf());
  EXPECT_FALSE(obj("Sky")->activeSelf());
  EXPECT_FALSE(obj("Light/Falling")->activeSelf());
  EXPECT_FALSE(obj("Light/BagPause")->activeSelf());
  EXPECT_FALSE(obj("LevelUI/LightButton")->activeSelf());
  // Switched back on by hand: if the marker worked twice, the hero's touch would hide it again.
  obj("Sky")->setActive(true);
  marker->onTriggerEnter(heroCollider());
  EXPECT_TRUE(obj("Sky")->activeSelf());
}

TEST_F(lastLevelScrTest, TheDoorsButtonShowsInTheDoorAndFreezesTheTwo) {
  open();
  lit();
  obj("Door")->setActive(true);
  auto* door = at<lastLevelDoor>("Door");
  // Her collider must not bring up the button; the hero's does.
  door->onTriggerEnter(at<kf::BoxCollider>("Girl"));
  EXPECT_FALSE(obj("DoorUI/DoorButton")->activeSelf());
  door->onTriggerEnter(heroCollider());
  EXPECT_TRUE(obj("DoorUI/DoorButton")->activeSelf());
  door->onTriggerExit(heroCollider());
  EXPECT_FALSE(obj("DoorUI/DoorButton")->activeSelf());
  door->goend();
  EXPECT_TRUE(director().isMove);
  EXPECT_TRUE(hero().isBlock);
  EXPECT_EQ(at<kf::Rigidbody>("Player")->gravityScale, 0);
  EXPECT_EQ(at<kf::Rigidbody>("Girl")->gravityScale, 0);
  EXPECT_TRUE(obj("Ending")->activeInHierarchy());
  EXPECT_FALSE(obj("LevelUI/Pad")->activeSelf());
  // The closing steps: g1 past local x 7 in 0.1-second beats, then the ending is asked for.
  // The two fade out meanwhile, 0.02 a step.
  seconds(0.7f);
  EXPECT_NE(engine.askedScene(), 12);
  // 1 - 35 * 0.02 = 0.3, for the 35 steps in 0.7 seconds; the tolerance allows two steps either
  // way.
  EXPECT_NEAR(at<kf::SpriteRenderer>("Player")->color.a, 0.3f, 0.05f);
  EXPECT_EQ(at<kf::SpriteRenderer>("Player")->color.a,
            at<kf::SpriteRenderer>("Girl/Look")->color.a);
  seconds(0.3f);
  // One second after goend the scene is only asked for; the frame below makes the change.
  EXPECT_EQ(engine.askedScene(), 12);
  frame();
  EXPECT_EQ(engine.sceneIndex(), 12);
  EXPECT_EQ(engine.prefs.getInt("level", 1), 1);  // nothing stored
}
