// The menu's two gags: the lamp and its banana, and the hero who dozes off when left alone.
#include "engine/audio/Audio.h"
#include "menu/MenuEE.h"
#include "menu/MenuEE2.h"
#include "menu/MenuFixture.h"
#include "menu/beamScr.h"

namespace {

// Loads the lamp scene or the menu, drives the two gags through their handlers and fed-in touches,
// and checks which objects show afterwards. The lamp is switched with Clk1, where true is off and
// false is on, or blacked out for a time with Change. The idle tests set the music before the menu
// loads, then let time pass or touch the screen. Both fixtures keep a plain pointer into the
// loaded scene.
class LampTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    engine.build.scenes[0] = "lamp.json";
    ASSERT_TRUE(engine.loadSceneNow(0));
    frame();
    lamp = engine.find("Lamp")->get<MenuEE>();
  }
  bool lit() const {
    return lamp->light->activeSelf() && lamp->shadow->activeSelf() && !lamp->beams->isBlock;
  }
  MenuEE* lamp = nullptr;
};

TEST_F(LampTest, OffHidesTheLightAndTheFiguresAndOnBringsTheHeroBack) {
  // The beam is shown by hand first; otherwise finding it hidden after the switch would prove
  // nothing.
  lamp->beams->beams[0]->setActive(true);
  lamp->Clk1(true);
  EXPECT_FALSE(lit());
  EXPECT_TRUE(lamp->beams->isBlock);
  EXPECT_FALSE(lamp->beams->beams[0]->activeSelf());
  EXPECT_FALSE(lamp->hero->activeSelf());
  EXPECT_FALSE(lamp->banano->activeSelf());

  lamp->Clk1(false);
  EXPECT_TRUE(lit());
  EXPECT_TRUE(lamp->hero->activeSelf());
  EXPECT_EQ(lamp->count, 2);
}

TEST_F(LampTest, TheBananaComesOnlyAfterFiveSwitchesAndNeverOutOfABlackout) {
  // A fixed seed makes the run repeatable. At one in sixteen, 400 presses give about 25 bananas,
  // so the bounds 5 and 60 leave room on both sides.
  engine.device.seed(7);
  auto pressAndRelease = [&] {
    lamp->Clk1(true);
    lamp->Clk1(false);
    EXPECT_NE(lamp->banano->activeSelf(), lamp->hero->activeSelf());
    return lamp->banano->activeSelf();
  };
  for (int i = 0; i < 2; ++i) ASSERT_FALSE(pressAndRelease()) << i;  // four switches
  int bananas = 0;
  for (int i = 0; i < 400; ++i) bananas += pressAndRelease();
  EXPECT_GT(bananas, 5);  // about one in sixteen
  EXPECT_LT(bananas, 60);

  for (int i = 0; i < 100; ++i) {
    lamp->Change();
    runFor(0.42f);
    ASSERT_TRUE(lamp->hero->activeSelf()) << i;
    ASSERT_FALSE(lamp->banano->activeSelf()) << i;
    ASSERT_FALSE(lamp->arg1);
  }
}

TEST_F(LampTest, ChangeBlacksTheLampOutForFourTenthsOfASecond) {
  lamp->Change();
  runFor(0.38f);
  EXPECT_FALSE(lit());
  EXPECT_FALSE(lamp->hero->activeSelf());
  runFor(0.04f);
  EXPECT_TRUE(lit());
  EXPECT_TRUE(lamp->hero->activeSelf());
}

TEST_F(LampTest, ASwitchDuringABlackoutCancelsItsEnd) {
  lamp->Change();
  runFor(0.2f);
  // The blackout has 0.2 s left here. Were its end not cancelled, the lamp would be lit again at
  // 0.4 s, inside the wait that runs to 0.6 s.
  lamp->Clk1(true);  // held down by the player
  runFor(0.4f);
  EXPECT_FALSE(lit());
}

class IdleTest : public MenuFixture {
 protected:
  void start(int music) {
    MyConst::music = music;
    MenuScr* m = loadMenu();
    idle = m->menu->find("Idle")->get<MenuEE2>();
  }
  void touch() {
    engine.input.push({.kind = kf::InputEvent::Kind::PointerDown, .pos = {10, 10}});
    frame();
    engine.input.push({.kind = kf::InputEvent::Kind::PointerUp, .pos = {10, 10}});
    frame();
  }
  bool asleep() const { return idle->hs->activeSelf(); }
  MenuEE2* idle = nullptr;
};

TEST_F(IdleTest, LeftAloneHeDozesOffToHisOwnTrackAndATouchWakesHim) {
  start(1);
  runFor(19.9f);
  EXPECT_FALSE(asleep());
  runFor(0.2f);
  EXPECT_TRUE(asleep());
  EXPECT_FALSE(idle->ha->activeSelf());
  EXPECT_FALSE(idle->mm->isPlaying());
  EXPECT_TRUE(idle->dopmus->isPlaying());

  touch();
  EXPECT_FALSE(asleep());
  EXPECT_TRUE(idle->ha->activeSelf());
  EXPECT_TRUE(idle->mm->isPlaying());
  EXPECT_FALSE(idle->dopmus->isPlaying());
}

TEST_F(IdleTest, WithMusicOffNoTrackStarts) {
  start(0);
  runFor(20.1f);
  EXPECT_TRUE(asleep());
  EXPECT_FALSE(idle->dopmus->isPlaying());
  touch();
  EXPECT_FALSE(asleep());
  EXPECT_FALSE(idle->mm->isPlaying());
}

TEST_F(IdleTest, EveryTouchRestartsTheTwentySeconds) {
  start(1);
  runFor(15);
  touch();
  // This wait ends about 34.8 s after the start, so a count that had not been restarted at 15 s
  // would already have put him to sleep.
  runFor(19.8f);
  EXPECT_FALSE(asleep());
  runFor(0.3f);
  EXPECT_TRUE(asleep());
}

}  // namespace
