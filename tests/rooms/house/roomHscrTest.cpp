// The house in the story scene as shipped: the gravestone's year and the date puzzle, the two
// characters' thresholds, the door that no longer lets the hero out, the fade between sections
// and the camera of the section below the ground row.
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "rooms/house/roomHscr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/girlScr.h"
#include "story/roomCamera.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

namespace {

class houseTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    MyConst::sound = 0;
    engine.device.setDate(2030, 6, 15);
  }
  void open(int chapter, int storedYear = 0) {
    engine.prefs.setInt("progress", chapter);
    engine.prefs.setInt("year", storedYear);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frames(1);
    // Chapter 18 opens in room 5, whose door shows the house as entering it does.
    if (chapter == 18) roomScr::instance->floors[3]->setActive(true);
    house = roomHscr::instance;
    ASSERT_NE(house, nullptr);
  }
  void focus(bool on) {
    kf::InputEvent e;
    e.kind = kf::InputEvent::Kind::Focus;
    e.focused = on;
    engine.input.push(e);
    frames(1);
  }
  bool girlIn() const { return girlScr::instance && girlScr::instance->object->activeSelf(); }
  std::string stone() const { return house->text1 ? house->text1->text : "?"; }

  roomHscr* house = nullptr;
};

TEST_F(houseTest, TheFirstEntryRecordsTheYearOnTheStone) {
  open(19);
  EXPECT_EQ(engine.prefs.getInt("year", -1), 2030);
  EXPECT_EQ(stone(), "RIP 2030");
  EXPECT_EQ(roomScr::progress, 19);
  EXPECT_FALSE(girlIn());
}

// Only a whole year back brings her: the same year, a later one or a later date change nothing.
TEST_F(houseTest, OnlyAnEarlierYearBringsTheGirlBack) {
  struct Case {
    int year, month, day;
    bool back;
  };
  const Case cases[] = {{2031, 1, 1, false},
                        {2030, 1, 1, false},
                        {2030, 12, 31, false},
                        {2029, 12, 31, true},
                        {1999, 6, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
    resetGameState();
    MyConst::sound = 0;
    engine.device.setDate(2030, 6, 15);
    open(19, 2030);
    engine.device.setDate(c.year, c.month, c.day);
    focus(false);
    focus(true);
    EXPECT_EQ(roomScr::progress, c.back ? 20 : 19);
    EXPECT_EQ(girlIn(), c.back);
    EXPECT_EQ(engine.prefs.getInt("year", -1), c.back ? 0 : 2030);
    EXPECT_EQ(stone(), c.back ? "" : "RIP 2030");
    if (c.back) {
      EXPECT_NEAR(girlScr::instance->object->position().x, roomHscr::kGirlUp.x, 0.05f);
      EXPECT_TRUE(RoomUI::instance->b_change->activeSelf());
      EXPECT_TRUE(RoomUI::instance->b_restart->activeSelf());
    }
  }
}

// The date is looked at on a focus change only while chapter 19 waits for it.
TEST_F(houseTest, AFocusChangeChecksTheDateOnlyAtChapter19) {
  for (int chapter : {18, 20, 21}) {
    SCOPED_TRACE(chapter);
    resetGameState();
    MyConst::sound = 0;
    engine.device.setDate(2030, 6, 15);
    open(chapter, 2030);
    engine.device.setDate(2020, 6, 15);
    focus(false);
    focus(true);
    EXPECT_EQ(roomScr::progress, chapter);
    EXPECT_EQ(engine.prefs.getInt("year", -1), 2030);
  }
}

TEST_F(houseTest, ThresholdsNeedBothCharacters) {
  struct Case {
    int chapter;
    kf::Vec2 past, short_;
  };
  const Case cases[] = {{20, {16.5f, -2}, {15.5f, -2}},
                        {21, {27, -5}, {27, -3}},
                        {22, {59.8f, 0}, {59, 0}},
                        {23, {78.6f, 1.5f}, {78, 1.5f}},
                        {24, {105.5f, 1.8f}, {104.5f, 1.8f}},
                        {25, {128.5f, 0.7f}, {127.5f, 0.7f}},
                        {26, {134, -6}, {134, -4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    EXPECT_TRUE(roomHscr::bothPast(c.chapter, c.past, c.past));
    EXPECT_FALSE(roomHscr::bothPast(c.chapter, c.past, c.short_));
    EXPECT_FALSE(roomHscr::bothPast(c.chapter, c.short_, c.past));
  }
  EXPECT_FALSE(roomHscr::bothPast(19, {200, -50}, {200, -50}));
  EXPECT_FALSE(roomHscr::bothPast(27, {200, -50}, {200, -50}));
}

// In the scene: the hero alone past the line moves nothing; with her beside him the chapter moves.
TEST_F(houseTest, OneCharacterAlonePastTheLineMovesNothing) {
  open(22);
  frames(30);
  PlayerScr::instance->Set(60, 0);
  frames(20);
  EXPECT_EQ(roomScr::progress, 22);
  girlScr::instance->Set(60.6f, 0);
  frames(2);
  EXPECT_EQ(roomScr::progress, 23);
  EXPECT_EQ(engine.prefs.getInt("progress", -1), 23);
}

TEST_F(houseTest, TheDoorLetsTheHeroOutOnlyBeforeChapter19) {
  open(18, 2030);
  house->toDay();
  house->leaveHouse();
  frames(1);
  EXPECT_NEAR(PlayerScr::instance->object->position().x, 61.3f, 0.05f);
  EXPECT_NEAR(roomCamera::instance->tr->position().y, roomCamera::kRoom5Y, 0.05f);
  EXPECT_FALSE(house->vDay->activeSelf());

  resetGameState();
  MyConst::sound = 0;
  open(19, 2030);
  const kf::Vec3 at = PlayerScr::instance->object->position();
  house->leaveHouse();
  frames(1);
  EXPECT_NEAR(PlayerScr::instance->object->position().x, at.x, 0.05f);
  EXPECT_TRUE(house->vNight->activeSelf());
  EXPECT_EQ(roomScr::progress, 19);
}

// Darkening 0.04 a frame, 20 frames black, then clearing; the next section is laid out while black.
TEST_F(houseTest, TheFadeDarkensHoldsLaysOutAndClears) {
  open(23);
  frames(30);
  PlayerScr::instance->Set(79, 1.5f);
  girlScr::instance->Set(79, -1);
  roomScr::isBoy = false;  // she is steered: the next section gives the pad to him
  frames(1);
  ASSERT_EQ(roomScr::progress, 24);
  EXPECT_EQ(house->perehod, 1);
  EXPECT_TRUE(RoomUI::instance->black->activeSelf());
  int toBlack = 0;
  while (house->perehod == 1 && toBlack < 100) {
    frames(1);
    ++toBlack;
  }
  // 25 or 26 steps of 0.04 in all (the first in the frame the line was crossed), as the sum rounds.
  EXPECT_GE(toBlack + 1, 25);
  EXPECT_LE(toBlack + 1, 26);
  EXPECT_FALSE(house->h4->activeSelf());  // not yet: still black
  int held = 0;
  while (house->perehod == 2 && held < 100) {
    frames(1);
    ++held;
  }
  EXPECT_EQ(held, 21);
  EXPECT_TRUE(house->h4->activeSelf());
  EXPECT_FALSE(house->h3->activeSelf());
  EXPECT_NEAR(PlayerScr::instance->object->position().x, 92, 0.05f);
  EXPECT_NEAR(girlScr::instance->object->position().x, 103, 0.05f);
  EXPECT_TRUE(roomScr::isBoy);
  while (house->perehod == 3) frames(1);
  EXPECT_EQ(house->perehod, 0);
  EXPECT_FALSE(RoomUI::instance->black->activeSelf());
  EXPECT_FLOAT_EQ(RoomUI::instance->clr.a, 0);
}

// The section below the ground row shows its top edge at y 0 whatever the screen's shape.
TEST_F(houseTest, Chapter25sCameraSitsHalfTheVisibleHeightBelowZero) {
  struct Case {
    int w, h;
    float camY;
  };
  const Case cases[] = {{1920, 1080, -4.5f}, {1440, 1080, -6}, {2520, 1080, -4.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    resetGameState();
    MyConst::sound = 0;
    engine.platform().setScreenSize(kf::Vec2(float(c.w), float(c.h)));
    open(25);
    EXPECT_NEAR(roomCamera::instance->tr->position().y, c.camY, 0.01f);
    house->arrange(25);
    EXPECT_NEAR(roomCamera::instance->tr->position().y, c.camY, 0.01f);
  }
}

}  // namespace
