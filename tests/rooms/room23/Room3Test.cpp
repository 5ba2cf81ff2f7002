// Room 3 on a small scene of its own (tests/fixtures/rooms/room23/room3.json): the tap that takes
// the key from the hero, the key under the finger and where it is let go, the lift that the floor
// button holds up, the way out into room 4 and the room's reset.
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "rooms/props/puzzle/gameButtonScr.h"
#include "rooms/room23/room3scr.h"
#include "story/CorpseScr.h"
#include "story/PlayerScr.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

namespace {

class Room3Test : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useScenes(KF_FIXTURE_DIR "/rooms/room23", {"room3.json"});
    ASSERT_TRUE(engine.loadSceneNow(0));
    roomScr::progress = 6;  // the director read the store's 0
    MyConst::init();
    frames(3);
    room = room3scr::instance;
    hero = PlayerScr::instance;
    ASSERT_TRUE(room && hero);
    ASSERT_EQ(roomScr::nowRoom, 2);
    key = room->key;
    box = key->get<kf::BoxCollider>();
    lift = room->lift;
  }

  void finger(kf::InputEvent::Kind kind, kf::Vec2 world) { pointer(kind, screenOf(world)); }
  void down(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerDown, w); }
  void move(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerMove, w); }
  void up(kf::Vec2 w) { finger(kf::InputEvent::Kind::PointerUp, w); }

  kf::Vec2 heroAt() const {
    const kf::Vec3 p = hero->object->position();
    return {p.x, p.y};
  }
  // The hero takes the key with a tap on him.
  void takeKey() {
    hero->getKey();
    down(heroAt());
    ASSERT_TRUE(room->drop);
  }

  room3scr* room = nullptr;
  PlayerScr* hero = nullptr;
  kf::Object* key = nullptr;
  kf::BoxCollider* box = nullptr;
  kf::Object* lift = nullptr;
};

// Only a tap close to the hero (closer than 1.5 in x and in y) while he carries a key takes it.
TEST_F(Room3Test, ATapTakesTheKeyOnlyCloseToAHeroWhoHasIt) {
  struct Case {
    const char* what;
    bool heroHasKey;
    kf::Vec2 offset;
    bool taken;
  };
  const Case cases[] = {
      {"on the hero", true, {0, 0}, true},
      {"just within reach in x and y", true, {1.4f, 1.4f}, true},
      {"too far to the side", true, {1.6f, 0}, false},
      {"too far above", true, {0, 1.6f}, false},
      {"on a hero without a key", false, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    room->refresh();
    room->drop = false;
    box->setTrigger(false);
    hero->Set(-30, 0.5f);
    frames(30);
    if (c.heroHasKey) hero->getKey();
    down(heroAt() + c.offset);
    EXPECT_EQ(room->drop, c.taken);
    EXPECT_EQ(key->activeSelf(), c.taken);
    EXPECT_EQ(box->isTrigger, c.taken);
    EXPECT_EQ(hero->key, c.heroHasKey && !c.taken);
    up(heroAt() + c.offset);
  }
}

// The carried key stays under the finger, kept on the inner part of the picture, and lifting the
// finger anywhere lets it go there: solid, at rest, falling. Even when another room is on screen.
TEST_F(Room3Test, LiftingTheFingerAnywhereLetsTheKeyGo) {
  takeKey();
  move({-33, 1});
  EXPECT_NEAR(key->position().x, -33, 0.02f);
  EXPECT_NEAR(key->position().y, 1, 0.02f);
  // Far up and to the left: the key stops at 10 % from the left and 80 % up the picture.
  move({-50, 20});
  EXPECT_NEAR(key->position().x, -32 - 8 + 1.6f, 0.02f);
  EXPECT_NEAR(key->position().y, 0.3f * engine.mainCamera()->orthographicSize * 2, 0.02f);
  roomScr::nowRoom = 1;  // the hero walked on into room 2
  move({-36, 2});
  const kf::Vec3 at = key->position();
  up({-36, 2});
  EXPECT_FALSE(room->drop);
  EXPECT_FALSE(box->isTrigger);
  EXPECT_NEAR(key->position().x, at.x, 0.02f);
  frames(60);
  EXPECT_LT(key->position().y, at.y - 1);  // it falls
  EXPECT_NEAR(key->position().y, 0.23f, 0.03f);
}

// On a screen wider than the picture the key is kept on the picture, not on the bars beside it.
TEST_F(Room3Test, TheCarriedKeyStaysOnThePictureOfAWideScreen) {
  for (kf::Vec2 screen : {kf::Vec2{1280, 720}, kf::Vec2{2520, 1080}, kf::Vec2{1440, 1080}}) {
    SCOPED_TRACE(screen.x);
    engine.platform().setScreenSize(screen);
    MyConst::init();
    room->refresh();
    frames(30);
    takeKey();
    const kf::Camera* cam = engine.mainCamera();
    const float halfW = cam->visibleWidth() / 2, halfH = cam->orthographicSize;
    move({-60, -20});  // far off to the lower left, past the picture
    EXPECT_NEAR(key->position().x, -32 - halfW + 0.2f * halfW, 0.02f);
    EXPECT_NEAR(key->position().y, -halfH + 0.56f * halfH, 0.02f);
    move({0, 20});  // and to the upper right
    EXPECT_NEAR(key->position().x, -32 + halfW - 0.2f * halfW, 0.02f);
    EXPECT_NEAR(key->position().y, -halfH + 1.6f * halfH, 0.02f);
    up({0, 20});
  }
}

// A hero who rises above y 3 (on the lift) while the finger still holds the key lets it go at once.
TEST_F(Room3Test, AHeroRisingAboveThreeLetsTheCarriedKeyGo) {
  takeKey();
  move({-31, 2});
  ASSERT_TRUE(room->drop);
  hero->Set(-30, 2.9f);
  frame();
  EXPECT_TRUE(room->drop);
  hero->Set(-30, 3.2f);
  frame();
  EXPECT_FALSE(room->drop);
  EXPECT_FALSE(box->isTrigger);
  // The finger is still down: the key no longer follows it.
  const kf::Vec3 at = key->position();
  move({-36, 1});
  EXPECT_GT(std::abs(key->position().x - (-36)), 1.0f);
  EXPECT_NEAR(key->position().x, at.x, 0.05f);
}

// The key on the button holds the lift up; taken off, the lift sinks 0.1 a physics step and rests
// exactly at 3.58.
TEST_F(Room3Test, TheLiftSinksBackOnceTheKeyLeavesTheButton) {
  takeKey();
  move({-27.5f, 1.2f});
  up({-27.5f, 1.2f});
  frames(30);
  ASSERT_TRUE(room->gbs->isPressed);
  for (int i = 0; i < 20; ++i) step();
  const float raised = lift->localPosition().y;
  EXPECT_GT(raised, 3.58f + 2);
  EXPECT_LT(raised, room->vec2.y);
  key->setActive(false);
  step();
  step();  // the button comes up in the step after the key is gone
  ASSERT_FALSE(room->gbs->isPressed);
  float last = lift->localPosition().y;
  int steps = 0;
  while (lift->localPosition().y != room->vec1.y && steps < 200) {
    step();
    const float y = lift->localPosition().y;
    EXPECT_LE(last - y, 0.1f + 1e-4f);
    last = y;
    ++steps;
  }
  EXPECT_EQ(lift->localPosition().y, 3.58f);
  EXPECT_NEAR(float(steps), (raised - 3.58f) / 0.1f, 3);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(lift->localPosition().y, 3.58f);
}

// At the top with the hero above 5.5 the room hands over to room 4 once: the first room's floor and
// the stretch go, the key goes, the corpse goes, chapter 7. After that the lift stays up.
TEST_F(Room3Test, RidingTheRaisedLiftOutOpensRoomFourOnce) {
  hero->die();  // a corpse left from an earlier try
  ASSERT_TRUE(CorpseScr::isShow);
  room->gbs->Press();
  key->setActive(true);
  key->setPosition({-27.5f, 0.23f});
  for (int i = 0; i < 100; ++i) step();
  ASSERT_EQ(lift->localPosition().y, room->vec2.y);
  EXPECT_EQ(roomScr::progress, 6);  // the hero is still below
  hero->Set(-34.5f, 8.8f);
  step();
  EXPECT_EQ(roomScr::progress, 7);
  EXPECT_FALSE(roomScr::instance->floors[0]->activeSelf());
  EXPECT_FALSE(roomScr::instance->floors[4]->activeSelf());
  EXPECT_FALSE(key->activeSelf());
  EXPECT_FALSE(CorpseScr::isShow);
  for (int i = 0; i < 100; ++i) step();
  EXPECT_EQ(roomScr::progress, 7);
  EXPECT_EQ(lift->localPosition().y, room->vec2.y);
}

// The reset (a death in the room): the pickup back, the carried key gone, the hero without a key
// at the door, the button up.
TEST_F(Room3Test, TheResetPutsTheRoomBack) {
  kf::Object* pickup = room->key1;
  pickup->setActive(false);
  hero->getKey();
  key->setActive(true);
  key->setRotation(40);
  room->gbs->Press();
  room->refresh();
  EXPECT_TRUE(pickup->activeSelf());
  EXPECT_FALSE(key->activeSelf());
  EXPECT_FALSE(hero->key);
  EXPECT_NEAR(hero->object->position().x, -25, 1e-4f);
  EXPECT_NEAR(hero->object->position().y, 0.5f, 1e-4f);
  EXPECT_EQ(key->rotation(), 0);
  EXPECT_FALSE(room->gbs->isPressed);
}

}  // namespace
