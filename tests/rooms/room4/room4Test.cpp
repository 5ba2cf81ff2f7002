// Room 4 in the story scene as shipped: room 3's lift carries the hero up through the shaft in
// room 4's first floor however chapter 6 began, the light puzzle's lock on the pad never outlives a
// restart or a trip to the menu before it is solved, the room is solvable with no device bridge
// or a failed one, and the super key is never lost from the corridor.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameState.h"
#include "core/HostBridge.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "rooms/room23/room3scr.h"
#include "rooms/room4/room4scr.h"
#include "rooms/room4/superKeyScr.h"
#include "story/PlayerScr.h"
#include "story/RoomUI.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

namespace {

class room4 : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    MyConst::sound = 0;
  }
  void open(int chapter) {
    engine.prefs.setInt("progress", chapter);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frame();
    ASSERT_NE(room4scr::instance, nullptr);
  }
  // Chapter 6 at the top of room 3's lift: the hero passes the measuring line.
  void measureAtChapter6(float light) {
    open(6);
    engine.device.setBrightness(light);
    PlayerScr::instance->Set(-34.5f, 8.8f);
    frames(3);
    ASSERT_TRUE(room4scr::instance->blacked);
    ASSERT_TRUE(RoomUI::block);
  }
};

// However chapter 6 began, the platform over the lift's shaft is away until the hero is up: the
// key lying on the button holds the lift up, and he rides it to where chapter 7 starts and stands
// there, on the platform that room 3 then shows.
TEST_F(room4, TheLiftCarriesTheHeroUpThroughTheShaftIntoChapter7) {
  enum class Began { ThroughTheKeyDoor, FromTheStore, KeyDoorThenRestart };
  for (Began began : {Began::ThroughTheKeyDoor, Began::FromTheStore, Began::KeyDoorThenRestart}) {
    SCOPED_TRACE(int(began));
    open(began == Began::FromTheStore ? 6 : 5);
    if (began != Began::FromTheStore) roomScr::instance->plus(6);  // what room 2's key door does
    if (began == Began::KeyDoorThenRestart) roomScr::instance->loadlLevel(6);
    frame();
    room3scr* room3 = room3scr::instance;
    ASSERT_NE(room3, nullptr);
    EXPECT_FALSE(room4scr::instance->platf->activeSelf());
    engine.device.setBrightness(200);
    PlayerScr::instance->Set(-34.5f, -0.1f);  // on the lift, down in its pit
    room3->key->setActive(true);
    room3->key->setPosition({-27.5f, 0.6f});  // falls onto the button
    for (int i = 0; i < 300 && roomScr::progress < 7; ++i) frame();
    ASSERT_EQ(roomScr::progress, 7);
    frames(60);
    const kf::Vec3 at = PlayerScr::instance->body.tr->position();
    EXPECT_NEAR(at.x, -34.5f, 0.5f);
    EXPECT_GT(at.y, 8.5f);
    EXPECT_TRUE(PlayerScr::instance->body.isGrounded);
    EXPECT_TRUE(room4scr::instance->platf->activeSelf());
    EXPECT_EQ(room4scr::instance->isLight, 1);  // measured on the way up: the white cover
  }
}

TEST_F(room4, ARestartDuringChapter6UndoesTheMeasurement) {
  measureAtChapter6(40);
  EXPECT_EQ(room4scr::instance->isLight, 0);
  roomScr::instance->loadlLevel(6);
  EXPECT_FALSE(RoomUI::block);
  EXPECT_FALSE(room4scr::instance->blacked);
  EXPECT_EQ(room4scr::instance->isLight, -1);
  EXPECT_FALSE(room4scr::instance->black->activeSelf());
  // The pad moves the hero again.
  RoomUI::instance->clkRight();
  frames(10);
  EXPECT_GT(PlayerScr::instance->body.tr->position().x, -26.2f);
}

TEST_F(room4, TheMenuAndBackDuringChapter6LeavesThePadFree) {
  measureAtChapter6(200);
  ASSERT_TRUE(engine.loadSceneNow(0));  // Escape: the menu
  frame();
  ASSERT_TRUE(RoomUI::block);  // the lock is a static: it outlives the scene
  open(6);
  frames(2);
  EXPECT_FALSE(RoomUI::block);
}

// With no bridge, or a failed one, the reading is bright and cannot change: the puzzle passes.
TEST_F(room4, WithoutAWorkingBridgeChapter7IsPassed) {
  for (bool failed : {false, true}) {
    SCOPED_TRACE(failed);
    open(7);
    if (failed) {
      HostBridge::instance->failed = true;
    } else {
      for (kf::Object* o : engine.allObjects())
        if (o->get<HostBridge>()) o->setActive(false);
      HostBridge::instance = nullptr;
    }
    room4scr::instance->unmeasure();
    RoomUI::block = true;
    frames(2);
    EXPECT_EQ(HostBridge::light(), HostBridge::kBright);
    EXPECT_EQ(roomScr::progress, 8);
    EXPECT_EQ(room4scr::instance->isLight, 3);
    EXPECT_FALSE(RoomUI::block);
  }
}

TEST_F(room4, AFailedBridgeAnswersBright) {
  open(7);
  ASSERT_NE(HostBridge::instance, nullptr);
  engine.device.setBrightness(10);
  EXPECT_EQ(HostBridge::light(), 10);
  HostBridge::instance->failed = true;
  EXPECT_EQ(HostBridge::light(), HostBridge::kBright);
}

TEST_F(room4, Chapter8PutsALostKeyBack) {
  open(8);
  superKeyScr* key = superKeyScr::instance;
  key->Set(-38, 30);  // wherever it went
  roomScr::instance->loadlLevel(8);
  EXPECT_NEAR(key->object->position().x, -29, 1e-4);
  EXPECT_NEAR(key->object->position().y, 13, 1e-4);
}

TEST_F(room4, AKeyOutOfTheCorridorComesBack) {
  struct Case {
    int chapter;
    kf::Vec2 lostAt;
    kf::Vec2 backNear;  // world
  };
  const Case cases[] = {
      {9, {-18, -3}, {-16.5f, 11.5f}},  // fell below the floors: beside the hero
      {12, {170, 10}, {20.5f, 10.5f}},  // past the east wall
      {14, {100, -30}, {61.5f, 8.5f}},  // chapter 14's fall-back point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    open(c.chapter);
    frames(1);
    superKeyScr::instance->Set(c.lostAt.x, c.lostAt.y);
    frame();
    const kf::Vec3 at = superKeyScr::instance->object->position();
    EXPECT_NEAR(at.x, c.backNear.x, 0.6f);
    EXPECT_NEAR(at.y, c.backNear.y, 0.6f);
  }
}

// The corridor's captions, chapters 9 to 14, stay empty until their chapter begins, however it
// began (opened from the store, or walked into), and empty again when an earlier chapter is
// chosen; none of them reaches up into the band of the help and pause buttons.
TEST_F(room4, EachCorridorCaptionWaitsForItsChapter) {
  auto shown = [] {
    std::vector<bool> on;
    for (kf::Object* c : room4scr::instance->captions)
      on.push_back(!c->get<kf::TextMesh>()->text.empty());
    return on;
  };
  auto upTo = [](int chapter) {
    std::vector<bool> on;
    for (int ch = 9; ch <= 14; ++ch) on.push_back(ch <= chapter);
    return on;
  };
  for (int chapter = 8; chapter <= 14; ++chapter) {
    SCOPED_TRACE(chapter);
    open(chapter);
    ASSERT_EQ(room4scr::instance->captions.size(), 6u);
    EXPECT_EQ(shown(), upTo(chapter));
    for (kf::Object* c : room4scr::instance->captions) {
      const kf::TextMesh* m = c->get<kf::TextMesh>();
      EXPECT_FLOAT_EQ(m->anchor.y, 1) << c->name;  // the position is the top edge
      EXPECT_LE(c->position().y, 13.6f) << c->name;
    }
  }
  open(9);
  PlayerScr::instance->Set(-10.5f, 13.5f);  // walked onto the ledge, past the chapter's end
  frames(2);
  ASSERT_EQ(roomScr::progress, 10);
  EXPECT_EQ(shown(), upTo(10));
  EXPECT_EQ(room4scr::instance->captions[1]->get<kf::TextMesh>()->text, LocScr::getText(21));
  roomScr::progress = 9;  // an earlier chapter chosen, laid out again in the same scene
  roomScr::instance->loadlLevel(9);
  frame();
  EXPECT_EQ(shown(), upTo(9));
}

}  // namespace
