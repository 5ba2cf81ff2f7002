// The sliding door: its speed and arrival, one grinding per run however often it is told again,
// and a closing door that waits above the hero and goes on by itself without grinding anew.
#include "rooms/props/puzzle/door2scr.h"
#include "tests/rooms/props/puzzle/PropsFixture.h"

namespace {

class SlidingDoorTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    door = on<door2scr>("Door");
    ASSERT_TRUE(door);
  }
  float y() { return door->object->localPosition().y; }
  door2scr* door = nullptr;
};

TEST_F(SlidingDoorTest, OpensAtEightUnitsASecondAndStopsItsGrindingOnArrival) {
  door->goUp();
  EXPECT_TRUE(stone()->isPlaying());
  EXPECT_FALSE(door->flag);
  runFor(0.2f);
  EXPECT_NEAR(y(), 8 * 0.2f, 0.15f);
  runFor(0.3f);
  EXPECT_FLOAT_EQ(y(), 3);
  EXPECT_EQ(door->move, 0);
  EXPECT_TRUE(door->flag);
  EXPECT_FALSE(stone()->isPlaying());
  EXPECT_FLOAT_EQ(door->object->localPosition().x, -3);  // the other axis keeps its place
}

TEST_F(SlidingDoorTest, TellingAMovingDoorAgainTurnsItRoundWithoutASecondGrinding) {
  door->goUp();
  runFor(0.1f);
  stone()->stop();  // whatever starts it from here on is a second grinding
  door->goUp();
  EXPECT_FALSE(stone()->isPlaying());
  door->goDown();
  EXPECT_FALSE(stone()->isPlaying());
  EXPECT_EQ(door->move, 2);
  runFor(0.5f);
  EXPECT_NEAR(y(), 0, 1e-5f);
  EXPECT_EQ(door->move, 0);

  door->goUp();  // a new run grinds again
  EXPECT_TRUE(stone()->isPlaying());
}

struct Waiting {
  const char* door;
  bool alongX;
  bool flagWhileBlocked;  // a door along x lets the next command grind again
};

class WaitingDoorTest : public PropsFixture, public ::testing::WithParamInterface<Waiting> {};

TEST_P(WaitingDoorTest, AClosingDoorWaitsAboveTheHeroAndClosesWhenHeStepsAwayWithoutGrinding) {
  const Waiting c = GetParam();
  auto* door = on<door2scr>(c.door);
  ASSERT_TRUE(door);
  const kf::Vec3 start = door->object->localPosition();
  door->goUp();
  runFor(0.5f);
  ASSERT_EQ(door->move, 0);

  // The hero stands where the check point comes to, halfway down.
  const kf::Vec2 half = c.alongX ? kf::Vec2(door->minmaxY.x + 1, start.y - 0.6f)
                                 : kf::Vec2(start.x, start.y + 1.5f - 0.6f);
  kf::Object* hero = box(half, {0.3f, 0.3f}, "Hero", "Player");
  door->goDown();
  runFor(0.5f);
  EXPECT_TRUE(door->block);
  EXPECT_EQ(door->move, 2);
  EXPECT_FALSE(stone()->isPlaying());
  EXPECT_EQ(door->flag, c.flagWhileBlocked);
  const kf::Vec3 waited = door->object->localPosition();
  const float along = c.alongX ? waited.x : waited.y;
  const float closed = door->minmaxY.x;
  EXPECT_GT(along, closed + 0.5f);
  EXPECT_LT(along, closed + 2);
  runFor(0.3f);
  EXPECT_EQ(door->object->localPosition(), waited);

  hero->setActive(false);
  for (int i = 0; i < 30; ++i) {
    frame();
    EXPECT_FALSE(stone()->isPlaying()) << i;
  }
  EXPECT_FALSE(door->block);
  EXPECT_EQ(door->move, 0);
  EXPECT_NEAR(c.alongX ? door->object->localPosition().x : door->object->localPosition().y, closed,
              1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Doors, WaitingDoorTest,
                         ::testing::Values(Waiting{"Door", false, false},
                                           Waiting{"SideDoor", true, true}));

TEST_F(SlidingDoorTest, SomethingElseUnderTheDoorDoesNotHoldItUp) {
  door->goUp();
  runFor(0.5f);
  box({-3, 0.9f}, {0.3f, 0.3f}, "Rock");
  door->goDown();
  runFor(0.5f);
  EXPECT_EQ(door->move, 0);
  EXPECT_NEAR(y(), 0, 1e-5f);
}

TEST_F(SlidingDoorTest, ADoorWithoutItsCheckPointClosesUncheckedAndSaysSoOnce) {
  auto* unchecked = on<door2scr>("UncheckedDoor");
  unchecked->goUp();
  runFor(0.5f);
  box({7, 3}, {2, 2}, "Hero", "Player");
  unchecked->goDown();
  runFor(0.5f);
  EXPECT_EQ(unchecked->move, 0);
  EXPECT_FLOAT_EQ(unchecked->object->localPosition().y, 2);
  EXPECT_EQ(warningsAbout("UncheckedDoor"), 1);
}

}  // namespace
