// The reset service: what a restart puts back at each chapter, the death reset's cases, the last
// room's prop reset, and a list of entries that stops short.
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "rooms/reset/ResetFixture.h"
#include "rooms/reset/refresh.h"
#include "rooms/room4/room4scr.h"
#include "story/CorpseScr.h"
#include "story/roomDoor.h"

namespace {

using refreshScrTest = ResetFixture;

// Where the fixture scene puts them.
const kf::Vec3 kMovedStart[] = {{1, 1, 0}, {2, 1.5f, 0}, {3, 2, 0}, {4, 2.5f, 1}};
const char* const kMoved[] = {"House/Section24/A", "House/Section24/B", "House/Section24/C",
                              "House/Section24/D"};
const kf::Vec3 kMarkStart{150, 6, 3}, kThingStart{140, 7, 4};

TEST_F(refreshScrTest, ARestartPutsBackWhatItsChapterNamesAndLaysTheChapterOut) {
  struct Case {
    int chapter;
    kf::Vec2 hero;  // where the chapter table puts him
    bool body21, door23, moved24, door26, last27;
  };
  const Case cases[] = {
      {0, {0, 0}, false, false, false, false, false},
      {6, {-26, 0.5f}, false, false, false, false, false},
      {20, {-2.5f, -2}, false, false, false, false, false},
      {21, {20, -2}, true, false, false, false, false},
      {22, {48, 0}, false, false, false, false, false},
      {23, {63, 1.5f}, false, true, false, false, false},
      {24, {92, -0.4f}, false, false, true, false, false},
      {25, {114, -2.4f}, false, false, false, false, false},
      {26, {134, -1.6f}, false, false, false, true, false},
      {27, {79.5f, -1.7f}, false, false, false, false, true},
      {28, {71, -1.6f}, false, false, false, false, false},
      {35, {0, 0}, false, false, false, false, false},  // the end lays out the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter));
    open(36);
    // The player has been at work: moved, opened, taken and died.
    kf::Object* body = find("House/Body");
    body->setLocalPosition(kf::Vec3(5, 5, 0.5f));
    body->setRotation(90);
    body->get<kf::Rigidbody>()->setVelocity({3, 3});
    on<roomDoor>("House/Door23")->open();
    on<roomDoor>("House/Door26")->open();
    for (const char* m : kMoved) find(m)->setLocalPosition(kf::Vec3(50, 50, 0));
    find("Last/Mark")->setLocalPosition(kf::Vec3(1, 1, 3));
    find("Last/Thing")->setLocalPosition(kf::Vec3(1, 1, 4));
    MyConst::isKeyOn23 = 1;
    hero().Set(300, 5);
    hero().die();
    hero().getKey();
    roomScr::instance->girl->getKey();
    roomScr::progress = c.chapter;

    RoomUI::instance->clkRestart();

    EXPECT_TRUE(near(hero().object->position(), kf::Vec3(c.hero.x, c.hero.y, 0)));
    EXPECT_EQ(roomScr::progress, c.chapter);
    if (c.body21) {
      EXPECT_TRUE(near(body->localPosition(), kf::Vec3(25.3f, 0.85f, 0.5f)));
      EXPECT_EQ(body->rotation(), 0);
      EXPECT_EQ(body->get<kf::Rigidbody>()->velocity(), kf::Vec2(0, 0));
    } else {
      EXPECT_TRUE(near(body->localPosition(), kf::Vec3(5, 5, 0.5f)));
    }
    EXPECT_EQ(on<roomDoor>("House/Door23")->isOpen, !c.door23);
    EXPECT_EQ(MyConst::isKeyOn23, c.door23 ? 0 : 1);
    EXPECT_EQ(find("House/Key23")->activeSelf(), c.door23);
    const bool keysGone = c.door23 || c.door26;
    EXPECT_EQ(hero().key, !keysGone);
    EXPECT_EQ(roomScr::instance->girl->key, !keysGone);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_TRUE(
          near(find(kMoved[i])->localPosition(), c.moved24 ? kMovedStart[i] : kf::Vec3(50, 50, 0)))
          << kMoved[i];
    EXPECT_EQ(on<roomDoor>("House/Door26")->isOpen, !c.door26);
    EXPECT_EQ(find("House/Section26")->activeSelf(), c.door26);
    EXPECT_EQ(find("Corpse")->activeSelf(), !(c.door26 || c.last27));
    kf::Object* last = find("Last/Body");
    EXPECT_EQ(last->activeSelf(), c.last27);
    EXPECT_TRUE(
        near(last->localPosition(), c.last27 ? kf::Vec3(167.5f, -2, 2) : kf::Vec3(160, 5, 2)));
    EXPECT_EQ(last->rotation(), c.last27 ? 0 : 45);
    EXPECT_TRUE(near(find("Last/Mark")->localPosition(),
                     c.last27 ? kf::Vec3(167.5f, -2.3f, 3) : kf::Vec3(1, 1, 3)));
    EXPECT_TRUE(near(find("Last/Thing")->localPosition(),
                     c.last27 ? kf::Vec3(157, 1, 4) : kf::Vec3(1, 1, 4)));
  }
}

// The four objects go back to where they stood when the scene started, not to where the last
// restart found them, whichever chapter the scene opened at.
TEST_F(refreshScrTest, Chapter24ObjectsReturnToWhereTheSceneStartedThem) {
  for (int start : {0, 20, 24, 36}) {
    SCOPED_TRACE("opened at chapter " + std::to_string(start));
    open(start);
    roomScr::progress = 24;
    for (int round = 0; round < 2; ++round) {
      for (size_t i = 0; i < 4; ++i)
        find(kMoved[i])->setLocalPosition(kf::Vec3(50 + float(i), 50 - float(round), 0));
      frame();
      service().refresh();
      for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(near(find(kMoved[i])->localPosition(), kMovedStart[i]))
            << kMoved[i] << ", restart " << round + 1;
    }
  }
}

// The deadly shapes' seam reaches the service; each case moves the hero and the room's pieces.
TEST_F(refreshScrTest, TheDeathResetRestartsTheHeroAsItsCaseSays) {
  const kf::Vec2 vec{10, 3};
  const kf::Vec3 kHeroAway{300, 5, 0}, kKeyAway{300, 30, 0};
  struct Case {
    int id, chapter, flag4;
    kf::Vec3 hero;      // where he ends
    kf::Vec3 superKey;  // where the super key ends
    bool keyKept;       // the hero still holds his key
    bool keyBack;       // room 5's key pickup is back at its home
  };
  const Case cases[] = {
      {1, 6, 0, {-25, 0.5f, 0}, kKeyAway, false, false},  // room 3 puts him back itself, keyless
      {2, 9, 0, {10, 3, 0}, {10, 5, 0}, true, false},
      {3, 12, 0, {10, 3, 0}, {10, 5, 0}, true, false},
      {3, 12, 2, {10, 3, 0}, kKeyAway, true, false},  // the platform is gone: the key stays
      {4, 16, 0, {10, 3, 0}, kKeyAway, false, true},
      {5, 28, 0, {10, 3, 0}, kKeyAway, true, false},
      {5, 29, 0, {57.5f, 1.6f, 0}, kKeyAway, true, false},
      {5, 31, 0, {57.5f, 1.6f, 0}, kKeyAway, true, false},
      {6, 30, 0, {10, 3, 0}, kKeyAway, true, false},
      {6, 29, 0, {27, -1.6f, 0}, kKeyAway, true, false},
      {0, 28, 0, kHeroAway, kKeyAway, true, false},
      {7, 28, 0, kHeroAway, kKeyAway, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id) + " at chapter " + std::to_string(c.chapter) +
                 ", flag4 " + std::to_string(c.flag4));
    open(36);
    roomScr::progress = c.chapter;
    on<room4scr>("Room4")->flag4 = c.flag4;
    kf::Object* key = find("SuperKey");
    key->get<kf::Rigidbody>()->setVelocity({1, 1});
    hero().Set(kHeroAway.x, kHeroAway.y);
    hero().getKey();
    kf::Object* key5 = find("Room5/Key");
    key5->setActive(false);
    key5->setLocalPosition({1, 2, 0});

    hero().die();  // as the shape does, right before the reset
    reset::afterDeath(c.id, vec);

    EXPECT_TRUE(near(hero().object->position(), c.hero));
    EXPECT_TRUE(near(key->position(), c.superKey));
    if (!(c.superKey == kKeyAway)) {
      EXPECT_EQ(key->get<kf::Rigidbody>()->velocity(), kf::Vec2(0, 0));
    }
    EXPECT_EQ(hero().key, c.keyKept);
    EXPECT_EQ(key5->activeSelf(), c.keyBack);
    EXPECT_TRUE(near(key5->localPosition(), c.keyBack ? kf::Vec3(7, 1, 0) : kf::Vec3(1, 2, 0)));
    EXPECT_EQ(roomScr::progress, c.chapter);
  }
}

TEST_F(refreshScrTest, OnlyProgOneResetsTheLastRoomsProps) {
  for (int prog : {-1, 0, 1, 2, 27}) {
    SCOPED_TRACE("prog " + std::to_string(prog));
    open(36);
    hero().die();
    service().refresh(prog);
    const bool done = prog == 1;
    EXPECT_EQ(find("Corpse")->activeSelf(), !done);
    EXPECT_EQ(find("Last/Body")->activeSelf(), done);
    EXPECT_TRUE(near(find("Last/Body")->localPosition(),
                     done ? kf::Vec3(167.5f, -2, 2) : kf::Vec3(160, 5, 2)));
    EXPECT_TRUE(
        near(find("Last/Mark")->localPosition(), done ? kf::Vec3(167.5f, -2.3f, 3) : kMarkStart));
    EXPECT_TRUE(
        near(find("Last/Thing")->localPosition(), done ? kf::Vec3(157, 1, 4) : kThingStart));
  }
}

TEST_F(refreshScrTest, AListShorterThanItsRolesIsRefusedWhenTheSceneLoads) {
  engine.build.scenes = {"short.json"};
  std::vector<std::string> errors = engine.checkContent();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("short.json: Reset: refreshScr.objs: expected at least 11"),
            std::string::npos)
      << errors[0];
  EXPECT_FALSE(engine.loadSceneNow(0));
}

// Entries lost at run time (the list cut by code, an entry destroyed) are told and skipped; the
// chapter is still laid out and nothing past the list is read.
TEST_F(refreshScrTest, MissingEntriesAreToldAndSkipped) {
  std::vector<std::string> warnings;
  kf::log::setSink([&](kf::log::Level l, const std::string& s) {
    if (l == kf::log::Level::Warn) warnings.push_back(s);
  });
  struct Case {
    int chapter;
    const char* told;  // the entry the warning names
  };
  const Case cases[] = {{21, "objs[0] is missing"}, {23, "objs[1] is missing"},
                        {24, "objs[6] is missing"}, {26, "objs[2] is missing"},
                        {27, "objs[4] is missing"}, {27, "objs[10] is missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter));
    open(36);
    service().objs.clear();
    hero().Set(300, 5);
    warnings.clear();
    roomScr::progress = c.chapter;
    service().refresh();
    EXPECT_FALSE(near(hero().object->position(), kf::Vec3(300, 5, 0))) << "laid out all the same";
    bool told = false;
    for (auto& w : warnings) told = told || w.find(c.told) != std::string::npos;
    EXPECT_TRUE(told) << c.told;
  }
  open(36);
  engine.destroy(find("Last/Thing"));
  frame();
  warnings.clear();
  service().refresh(1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("objs[10] is empty"), std::string::npos) << warnings[0];
  EXPECT_TRUE(find("Last/Body")->activeSelf());
}

// Without a reset service in the scene the restart button still lays the chapter out.
TEST_F(refreshScrTest, WithoutTheServiceARestartLaysTheChapterOut) {
  open(36);
  engine.destroy(find("Reset"));
  frame();
  ASSERT_EQ(refreshScr::instance, nullptr);
  hero().Set(300, 5);
  roomScr::progress = 22;
  RoomUI::instance->clkRestart();
  EXPECT_TRUE(near(hero().object->position(), kf::Vec3(48, 0, 0)));
}

}  // namespace
