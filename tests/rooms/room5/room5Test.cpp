// Room 5 in the story scene as shipped: the sun dial's angles, days and night, a tap that must not
// lock it; the pot's states and bounds; the days the room counts; the detector; and the rubbing,
// which needs a finger held down (a hovering mouse does not rub) and starts over when it lifts.
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/Keys.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "rooms/room5/fireScr.h"
#include "rooms/room5/gorshokScr.h"
#include "rooms/room5/moonAndSun.h"
#include "rooms/room5/room5scr.h"
#include "story/PlayerScr.h"
#include "story/roomScr.h"
#include "tests/core/GameFixture.h"

namespace {

class room5 : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    MyConst::sound = 0;
  }
  void open(int chapter, int fire = 0) {
    engine.prefs.setInt("progress", chapter);
    engine.prefs.setInt("fire", fire);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frame();
    ASSERT_NE(room5scr::instance, nullptr);
    ASSERT_NE(moonAndSun::instance, nullptr);
  }
  room5scr& room() { return *room5scr::instance; }
  moonAndSun& dial() { return *moonAndSun::instance; }
  gorshokScr& pot() { return *room().gorshok; }
  kf::Vec3 hero() { return PlayerScr::instance->body.tr->position(); }

  // Pointer events at a world point, as a finger (or the mouse) would give them.
  void pointer(kf::InputEvent::Kind kind, kf::Vec2 world) {
    kf::InputEvent e;
    e.kind = kind;
    e.pos = engine.mainCamera()->worldToScreen(world);
    engine.input.push(e);
  }
  // A day played out by the dial: `go` 1 backwards, 2 forwards, 3 back to noon.
  void playOut(int go) {
    dial().go = go;
    dial().block = true;
    for (int i = 0; i < 200 && dial().block; ++i) dial().step();
  }
};

TEST_F(room5, TheDragGivesTheAngleAndWhatLettingGoPlaysOut) {
  struct Case {
    float x;  // the dragged world x
    float angle;
    int go;
  };
  const Case cases[] = {
      {67, 90, 3},
      {68, 87, 3},
      {66, 93, 3},
      {65, 96, 1},
      {69, 84, 2},
      {64, 99, 1},
      {70, 81, 2},
      {59, 114, 1},
      {75, 66, 2},
      {67 + 5.0f / 3, 85, 3},
      {67 - 5.0f / 3, 95, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(moonAndSun::angleFor(c.x, 67), c.angle, 1e-3f);
    EXPECT_EQ(moonAndSun::goFor(moonAndSun::angleFor(c.x, 67)), c.go);
  }
}

TEST_F(room5, TheCoverDarkensPastTheHorizonBands) {
  struct Case {
    float angle, alpha;
  };
  const Case cases[] = {{90, 0},    {70, 0}, {110, 0}, {120, 0.5f}, {130, 1}, {140, 1},
                        {60, 0.5f}, {50, 1}, {40, 1},  {-30, 1},    {450, 0}, {300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(moonAndSun::darkness(c.angle), c.alpha, 1e-4f);
  }
}

// A day takes 80 steps and tells the room once, at its middle; it counts as night only in its
// darkest stretch. A swing back to noon takes 20 steps and is never night.
TEST_F(room5, ADayIsEightyStepsWithOneDayGoAndANightInItsMiddle) {
  open(17, 1);  // watered: days 1
  struct Case {
    int go;
    int steps, nights, daysAfter;
  };
  const Case cases[] = {{2, 80, 39, 2}, {1, 80, 39, 1}, {3, 20, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.go);
    room().days = 1;
    dial().go = c.go;
    dial().block = true;
    dial().dx = c.go == 3 ? 70 : 90;
    int steps = 0, nights = 0, dayGos = 0, lastDays = room().days;
    while (dial().block && steps < 200) {
      dial().step();
      ++steps;
      if (dial().isNight()) ++nights;
      if (room().days != lastDays || (c.go == 1 && dial().hod == 1)) ++dayGos;
      lastDays = room().days;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(nights, c.nights);
    EXPECT_EQ(room().days, c.daysAfter);
    EXPECT_EQ(dayGos, c.go == 3 ? 0 : 1);
    EXPECT_EQ(dial().go, 0);
    EXPECT_EQ(dial().hod, 0);
    EXPECT_NEAR(dial().dx, 90, 1e-3f);
  }
}

// The sun sinks to the horizon it was dragged towards and rises from the other.
TEST_F(room5, TheSunSetsOnOneSideAndRisesOnTheOther) {
  open(17);
  for (int go : {1, 2}) {
    SCOPED_TRACE(go);
    dial().go = go;
    dial().block = true;
    dial().dx = 90;
    for (int i = 0; i < 39; ++i) dial().step();
    const float sunk = dial().dx;
    dial().step();  // hod 1: the other horizon
    EXPECT_NEAR(dial().dx, go == 1 ? dial().a2 : dial().a1, 1e-3f);
    EXPECT_NEAR(sunk, go == 1 ? dial().a1 : dial().a2, 0.5f);
    while (dial().block) dial().step();
  }
}

// The night darkens the sky fully and the ground, under the hero, by a part of that: without the
// second cover a black sky over a room lit as by day looked like a fault of the picture.
TEST_F(room5, TheNightDimsTheGroundByAPartOfTheSkysDarkness) {
  open(17);
  kf::SpriteRenderer* sky = room().sunset;
  kf::SpriteRenderer* dusk = dial().dusk;
  ASSERT_NE(sky, nullptr);
  ASSERT_NE(dusk, nullptr);
  EXPECT_LT(dusk->sortingOrder,
            PlayerScr::instance->object->get<kf::SpriteRenderer>()->sortingOrder);
  EXPECT_GT(dusk->sortingOrder, pot().object->get<kf::SpriteRenderer>()->sortingOrder);
  struct Case {
    float angle, skyAlpha;
  };
  const Case cases[] = {{90, 0}, {120, 0.5f}, {135, 1}, {50, 1}, {90, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    dial().tr2->setLocalRotation(c.angle);
    frame();
    EXPECT_NEAR(sky->color.a, c.skyAlpha, 1e-4f);
    EXPECT_NEAR(dusk->color.a, c.skyAlpha * moonAndSun::kDusk, 1e-4f);
  }
}

// Going in at the height of a swing back to noon is by day; in the middle of a day, by night.
TEST_F(room5, OnlyADaysDarkStretchIsNight) {
  open(17);
  dial().go = 3;
  dial().hod = 0.9f;
  EXPECT_FALSE(dial().isNight());
  for (int go : {1, 2}) {
    dial().go = go;
    for (float hod : {0.5f, 0.51f, 1.0f, 1.49f, 1.5f, 1.9f}) {
      dial().hod = hod;
      EXPECT_EQ(dial().isNight(), hod > 0.5f && hod < 1.5f) << go << " " << hod;
    }
  }
}

// A tap without a drag used to leave the dial blocked with nothing to play out, for good.
TEST_F(room5, ATapWithoutADragLeavesTheDialFree) {
  open(17);
  const kf::PointerHit at{{}, {67, 23.5f}, 0};
  dial().onPointerDown(at);
  dial().onPointerUp(at);
  EXPECT_FALSE(dial().block);
  // The dial still turns afterwards.
  dial().onPointerDown(at);
  dial().onPointerDrag({{}, {70, 23.5f}, 0});
  dial().onPointerUp(at);
  EXPECT_TRUE(dial().block);
  EXPECT_EQ(dial().go, 2);
  frames(100);
  EXPECT_FALSE(dial().block);
  // A press taken while it played out is not a grip: its drag and release do nothing.
  playOut(0);
  dial().block = true;
  dial().go = 3;
  dial().onPointerDown(at);
  dial().block = false;
  dial().go = 0;
  dial().onPointerDrag({{}, {75, 23.5f}, 0});
  dial().onPointerUp(at);
  EXPECT_FALSE(dial().block);
  EXPECT_EQ(dial().go, 0);
}

TEST_F(room5, ThePotsStatesFollowTheirTable) {
  open(17);
  struct Case {
    int id;
    bool sprout, tree;
    float treeY, mass, heroY;  // heroY 0: where he was
  };
  gorshokScr& p = pot();
  const Case cases[] = {
      {1, true, false, p.vec2.y, 1, 0},
      {2, false, true, p.y1, 25, 22},
      {3, false, true, p.y2, 40, 22.5f},
      {4, false, true, p.y3, 50, 23.3f},
  };
  for (bool onPot : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.id) + (onPot ? " on the pot" : " beside it"));
      const kf::Vec3 potAt = p.tr->position();
      PlayerScr::instance->Set(potAt.x + (onPot ? 0.5f : 0.7f), 19.7f);
      if (c.id == 1) p.tree2->setLocalPosition(p.vec2);
      p.setState(c.id);
      EXPECT_EQ(p.tree1->activeSelf(), c.sprout);
      EXPECT_EQ(p.tree2->activeSelf(), c.tree);
      EXPECT_NEAR(p.tree2->localPosition().y, c.treeY, 1e-4f);
      EXPECT_EQ(p.tree2->localPosition().x, p.vec2.x);
      EXPECT_EQ(p.rb->mass, c.mass);
      EXPECT_NEAR(hero().y, onPot && c.heroY != 0 ? c.heroY : 19.7f, 1e-3f);
    }
  }
  // Other ids change nothing.
  for (int id : {0, 5, -1}) {
    p.setState(id);
    EXPECT_EQ(p.rb->mass, 50);
    EXPECT_TRUE(p.tree2->activeSelf());
  }
}

TEST_F(room5, APotPushedPastItsBoundsIsSetBackAtItsStartingHeight) {
  open(17);
  gorshokScr& p = pot();
  for (float past : {p.minMaxX.x - 1, p.minMaxX.y + 1}) {
    p.tr->setLocalPosition({past, p.vec.y + 0.3f, p.vec.z});
    p.keepInBounds();
    const kf::Vec3 l = p.tr->localPosition();
    EXPECT_EQ(l.x, past < p.minMaxX.x ? p.minMaxX.x : p.minMaxX.y);
    EXPECT_EQ(l.y, p.vec.y);
  }
}

TEST_F(room5, DaysCountOnlyForAWateredPotFromChapter16) {
  open(17);
  room5scr& r = room();
  r.dayGo(true);
  EXPECT_EQ(r.days, 0);  // not watered
  pot().isOn = true;
  roomScr::progress = 15;
  r.dayGo(true);
  EXPECT_EQ(r.days, 0);
  roomScr::progress = 17;
  r.days = 1;
  for (int i = 0; i < 5; ++i) r.dayGo(true);
  EXPECT_EQ(r.days, 4);
  for (int i = 0; i < 5; ++i) r.dayGo(false);
  EXPECT_EQ(r.days, 1);
  EXPECT_TRUE(pot().tree1->activeSelf());  // setState(1) ran again
  EXPECT_FALSE(pot().tree2->activeSelf());
}

TEST_F(room5, TheFlameAtTheDetectorBringsTheRainForGood) {
  open(17);
  room5scr& r = room();
  // Let go away from the detector: back to its rest, hidden; the campfire burns on.
  r.touchFire(true);
  r.fire1->setPosition({70, 22, 0});
  r.touchFire(false);
  frame();
  EXPECT_FALSE(r.fire1->activeSelf());
  EXPECT_EQ(r.fire1->localPosition(), room5scr::kFlameRest);
  EXPECT_TRUE(r.fire->activeSelf());
  EXPECT_TRUE(r.isAlarm);
  // Carried to it.
  r.touchFire(true);
  r.fire1->setPosition(r.fire2->position() + kf::Vec3(0.5f, 0.5f, 0));
  r.isTakeFire = true;
  frame();
  EXPECT_FALSE(r.isAlarm);
  EXPECT_EQ(readKey(Keys::fire), 1);
  EXPECT_FALSE(r.fire->activeSelf());
  EXPECT_TRUE(r.nofire->activeSelf());
  EXPECT_TRUE(r.rain->activeSelf());
  EXPECT_FALSE(r.fire1->activeSelf());
  EXPECT_EQ(r.days, 1);
  EXPECT_TRUE(pot().isOn);
  // The next load of chapter 17 keeps it out; chapter 16 lights it again.
  open(17, readKey(Keys::fire));
  EXPECT_FALSE(room().fire->activeSelf());
  EXPECT_EQ(room().days, 1);
  open(16, 1);
  EXPECT_EQ(readKey(Keys::fire), 0);
  EXPECT_TRUE(room().fire->activeSelf());
  EXPECT_TRUE(room().isAlarm);
}

// Only chapter 16 hears the Home key.
TEST_F(room5, OnlyChapter16HidesTheGame) {
  for (int chapter : {15, 16, 17}) {
    SCOPED_TRACE(chapter);
    open(chapter);
    kf::InputEvent e;
    e.kind = kf::InputEvent::Kind::Focus;
    e.focused = false;
    engine.input.push(e);
    frames(2);
    EXPECT_EQ(roomScr::progress, chapter == 16 ? 17 : chapter);
    e.focused = true;
    engine.input.push(e);
    frame();
  }
}

// Rubbing: a finger held near the hero for more than 3 s. Lifting it starts the count again; a
// pointer that only hovers there (a desktop mouse) never counts.
TEST_F(room5, RubbingNeedsAFingerHeldDownForMoreThanThreeSeconds) {
  using K = kf::InputEvent::Kind;
  open(15);
  const kf::Vec2 near = {hero().x + 1, hero().y};
  pointer(K::PointerMove, near);
  frames(4 * 60);
  EXPECT_EQ(roomScr::progress, 15);
  EXPECT_EQ(room().shelf, 0);
  pointer(K::PointerDown, near);
  frames(int(2.5f * 60));
  EXPECT_GT(room().shelf, 0);
  pointer(K::PointerUp, near);
  frame();
  EXPECT_EQ(room().shelf, 0);
  pointer(K::PointerDown, near);
  frames(int(2.5f * 60));
  EXPECT_EQ(roomScr::progress, 15);
  // Away from him the count stops as well.
  pointer(K::PointerMove, {hero().x + 4, hero().y});
  frame();
  EXPECT_EQ(room().shelf, 0);
  pointer(K::PointerMove, near);
  frames(3 * 60 + 10);
  EXPECT_EQ(roomScr::progress, 16);
  EXPECT_TRUE(room().isFire);
  pointer(K::PointerUp, near);
  frames(45);
  EXPECT_FALSE(room().isFire);
  EXPECT_NEAR(room().fire->localPosition().y, room().fireXY.y, 1e-4f);
}

TEST_F(room5, TheDoorWantsTheKeyUpToChapter17) {
  open(17);
  room().enterToHouse();
  EXPECT_EQ(roomScr::progress, 17);
  PlayerScr::instance->getKey();
  room().enterToHouse();
  EXPECT_EQ(roomScr::progress, 18);
  EXPECT_FALSE(PlayerScr::instance->key);
  open(18);
  dial().go = 1;
  dial().hod = 1;
  room().enterToHouse();
  EXPECT_EQ(roomScr::progress, 19);
  EXPECT_FALSE(room5scr::instance && room5scr::instance->object->activeInHierarchy());
}

TEST_F(room5, TheCrackleFadesWithDistance) {
  struct Case {
    float d, v;
  };
  const Case cases[] = {{0, 1}, {2, 0.5f}, {4, 0}, {4.01f, 0}, {10, 0}};
  for (const Case& c : cases) EXPECT_NEAR(fireScr::volumeAt(c.d), c.v, 1e-4f) << c.d;
}

}  // namespace
