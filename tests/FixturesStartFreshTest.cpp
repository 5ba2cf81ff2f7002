// Every fixture of the game's tests starts from what a fresh process has and leaves it so, whatever
// the case before it changed: the game's statics (the pad's locks, the corpse, room flags) and the
// world's gravity, which cases of one binary share.
#include <gtest/gtest.h>

#include "core/MyConst.h"
#include "engine/physics/Physics.h"
#include "story/CorpseScr.h"
#include "story/RoomUI.h"
#include "tests/levels/LevelFixture.h"
#include "tests/levels/last/LastLevelFixture.h"
#include "tests/levels/puzzles/LevelPropsFixture.h"
#include "tests/menu/MenuFixture.h"
#include "tests/rooms/props/physical/PhysicalFixture.h"
#include "tests/rooms/props/puzzle/PropsFixture.h"
#include "tests/rooms/reset/ResetFixture.h"
#include "tests/story/StoryFixture.h"
#include "tests/story/StoryUiFixture.h"
#include "tests/story/room1/Room1Fixture.h"

namespace {

// What a case may leave behind: state no fixture sets itself.
void leaveMess() {
  RoomUI::block = RoomUI::block_r = true;
  CorpseScr::isShow = true;
  MyConst::isKeyOn23 = 2;
  MyConst::flag5_1 = true;
  kf::PhysicsWorld::gravity = {4, 2};
}

void expectFresh(const char* when) {
  EXPECT_FALSE(RoomUI::block) << when;
  EXPECT_FALSE(RoomUI::block_r) << when;
  EXPECT_FALSE(CorpseScr::isShow) << when;
  EXPECT_EQ(MyConst::isKeyOn23, 0) << when;
  EXPECT_FALSE(MyConst::flag5_1) << when;
  EXPECT_FLOAT_EQ(kf::PhysicsWorld::gravity.x, 0) << when;
  EXPECT_FLOAT_EQ(kf::PhysicsWorld::gravity.y, -9.81f) << when;
}

// A fixture run by hand, as gtest runs it around a case.
template <class F>
class Run : public F {
 public:
  void TestBody() override {}
  void setUp() { F::SetUp(); }
  void tearDown() { F::TearDown(); }
};

template <class F>
class FixturesStartFresh : public ::testing::Test {};

using Fixtures =
    ::testing::Types<StoryFixture, StoryUiFixture, Room1Fixture, PhysicalFixture, PropsFixture,
                     ResetFixture, MenuFixture, LevelFixture, LevelPropsFixture, LastLevelFixture>;
TYPED_TEST_SUITE(FixturesStartFresh, Fixtures);

TYPED_TEST(FixturesStartFresh, AfterAnyCaseAndForTheNext) {
  leaveMess();
  {
    Run<TypeParam> run;
    run.setUp();
    expectFresh("after SetUp");
    leaveMess();
    run.tearDown();
    expectFresh("after TearDown");
  }
}

}  // namespace
