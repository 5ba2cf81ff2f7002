// Level 5's flower hunt: the three flowers of the level, the one on an interface page, and the
// watcher that shows the goal girl once all four are found.
#include <cmath>

#include "levels/puzzles/level5.h"
#include "tests/levels/puzzles/LevelPropsFixture.h"

namespace {

using FlowerTest = LevelPropsFixture;

struct Pick {
  const char* flower;
  int flag;  // 1..4 the flag it sets, 0 none
};

class WorldFlower : public LevelPropsFixture, public ::testing::WithParamInterface<Pick> {};

TEST_P(WorldFlower, APressWhileLevel5IsPlayedPicksItAndSetsOnlyItsFlag) {
  const Pick p = GetParam();
  kf::AudioSource* sound = on<kf::AudioSource>("Sounds/Flower");
  tap(at(p.flower));
  EXPECT_FALSE(shown(p.flower));
  EXPECT_TRUE(sound->isPlaying());
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(level5::flag(id), id == p.flag) << id;
}

INSTANTIATE_TEST_SUITE_P(Flowers, WorldFlower,
                         ::testing::Values(Pick{"Flower1", 1}, Pick{"Flower2", 2},
                                           Pick{"Flower3", 3}, Pick{"FlowerOdd", 0}),
                         [](const auto& info) { return std::string(info.param.flower); });

TEST_F(FlowerTest, AFlowerPressedWhileAnotherLevelWasStartedLastStaysAndSetsNothing) {
  MyConst::playingLevel = 4;
  tap(at("Flower2"));
  EXPECT_TRUE(shown("Flower2"));
  EXPECT_FALSE(MyConst::flag5_2);
  EXPECT_FALSE(on<kf::AudioSource>("Sounds/Flower")->isPlaying());
}

TEST_F(FlowerTest, WithTheSoundOffAFlowerIsPickedSilently) {
  MyConst::sound = 0;
  tap(at("Flower1"));
  EXPECT_FALSE(shown("Flower1"));
  EXPECT_TRUE(MyConst::flag5_1);
  EXPECT_FALSE(on<kf::AudioSource>("Sounds/Flower")->isPlaying());
}

TEST_F(FlowerTest, FlowersFoundBeforeStayHiddenWhenTheLevelIsOpenedAgain) {
  MyConst::flag5_1 = MyConst::flag5_3 = MyConst::flag5_4 = true;
  ASSERT_TRUE(engine.loadSceneNow(0));
  frame();
  EXPECT_FALSE(shown("Flower1"));
  EXPECT_TRUE(shown("Flower2"));
  EXPECT_FALSE(shown("Flower3"));
  EXPECT_FALSE(shown("Ui/UiFlower"));
  EXPECT_TRUE(shown("FlowerOdd"));  // no flag of its own to hide it
}

// ---- the flower on an interface page ----

struct Reach {
  float offset;  // of the screen's width, from the flower's centre
  bool counts;
};

class UiFlowerReach : public LevelPropsFixture, public ::testing::WithParamInterface<Reach> {};

TEST_P(UiFlowerReach, APressCountsOnlyWithinFivePercentOfTheScreensWidth) {
  const Reach r = GetParam();
  const kf::Vec3 c = find("Ui/UiFlower")->position();
  const float width = engine.screenSize().x;
  // Diagonally away, so the distance and not each axis is measured.
  const float d = r.offset * width / std::sqrt(2.0f);
  fingerAt(kf::InputEvent::Kind::PointerDown, {c.x + d, c.y - d});
  EXPECT_EQ(MyConst::flag5_4, r.counts);
  EXPECT_EQ(shown("Ui/UiFlower"), !r.counts);
  EXPECT_EQ(on<kf::AudioSource>("Sounds/Flower")->isPlaying(), r.counts);
}

INSTANTIATE_TEST_SUITE_P(Offsets, UiFlowerReach,
                         ::testing::Values(Reach{0, true}, Reach{0.03f, true}, Reach{0.049f, true},
                                           Reach{0.051f, false}, Reach{0.2f, false}));

TEST_F(FlowerTest, TheUiFlowerTakesOnlyAFreshPressWhileLevel5WasStartedLast) {
  const kf::Vec3 c = find("Ui/UiFlower")->position();
  MyConst::playingLevel = 3;
  fingerAt(kf::InputEvent::Kind::PointerDown, {c.x, c.y});
  EXPECT_FALSE(MyConst::flag5_4);
  MyConst::playingLevel = 5;
  frames(3);  // held, not pressed again
  EXPECT_FALSE(MyConst::flag5_4);
  fingerAt(kf::InputEvent::Kind::PointerUp, {c.x, c.y});
  fingerAt(kf::InputEvent::Kind::PointerDown, {c.x, c.y});
  EXPECT_TRUE(MyConst::flag5_4);
  EXPECT_FALSE(shown("Ui/UiFlower"));
}

// ---- the watcher ----

TEST_F(FlowerTest, TheGirlAppearsOnlyOnceAllFourFlowersAreFound) {
  for (const char* f : {"Flower1", "Flower2", "Flower3"}) {
    tap(at(f));
    frame();
    EXPECT_FALSE(shown("Goal")) << f;
  }
  const kf::Vec3 c = find("Ui/UiFlower")->position();
  fingerAt(kf::InputEvent::Kind::PointerDown, {c.x, c.y});
  frame();
  EXPECT_TRUE(shown("Goal"));
}

TEST_F(FlowerTest, LeavingTheFinishedLevelStartsTheHuntAgain) {
  // The director is the scene's first root: when the scene is taken down it goes before the
  // watcher, which must still know that the level was passed.
  MyConst::flag5_1 = MyConst::flag5_2 = MyConst::flag5_3 = MyConst::flag5_4 = true;
  frame();
  director().isPass = true;
  engine.loadScene(0);
  frame();
  EXPECT_FALSE(MyConst::flag5_1 || MyConst::flag5_2 || MyConst::flag5_3 || MyConst::flag5_4);
  frame();
  EXPECT_FALSE(shown("Goal"));
  for (const char* f : {"Flower1", "Flower2", "Flower3", "Ui/UiFlower"}) EXPECT_TRUE(shown(f)) << f;
}

TEST_F(FlowerTest, LeavingTheLevelUnfinishedKeepsTheFlowersFound) {
  MyConst::flag5_1 = MyConst::flag5_2 = MyConst::flag5_3 = MyConst::flag5_4 = true;
  frame();
  ASSERT_TRUE(shown("Goal"));
  ASSERT_TRUE(engine.loadSceneNow(0));  // the watcher goes with the old scene; no director passed
  EXPECT_TRUE(level5::allFound());
  frame();
  EXPECT_TRUE(shown("Goal"));
}

}  // namespace
