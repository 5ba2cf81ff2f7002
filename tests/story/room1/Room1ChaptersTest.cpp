// The first room's chapters as a player meets them: the START word, the background swipe with its
// spikes, the key that a platform of the next room knocks down, and the room's furniture that
// comes and goes with its floor group.
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "story/room1/part1scr.h"
#include "story/room1/part2.h"
#include "story/room1/part5.h"
#include "story/roomDoor.h"
#include "tests/story/room1/Room1Fixture.h"

namespace {

using Room1ChaptersTest = Room1Fixture;

// Plays the first room through touches and waiting, then reads captions, active objects and stored
// progress. Each case opens a chapter first, since the objects it looks up belong to the loaded
// scene. The swipe cases follow one state value, igo: 0 while idle, 1 once the spikes are coming,
// 3 while the pictures slide back and 2 for the safe picture that leads to chapter 2. Waits add up
// within a case, so changing one shifts the moment of every later check.
TEST_F(Room1ChaptersTest, OnlyAReleaseOnTheStartWordStartsTheGameAndTheFadeTakesFiftyFrames) {
  open(0);
  EXPECT_EQ(caption(), text(99));
  runFor(2.05f);
  EXPECT_EQ(caption(), text(1));
  kf::Object* word = find("Room1/Part0/Start");
  ASSERT_TRUE(word->activeInHierarchy());
  EXPECT_EQ(word->get<kf::TextMesh>()->text, text(0));
  EXPECT_FLOAT_EQ(word->position().x, LocScr::startPos.x);
  // The screen point is taken before the press, and both presses below reuse it.
  const kf::Vec2 at = screenOf(word->position().xy());

  down(at);
  EXPECT_FLOAT_EQ(word->localScale().x, 1.2f);
  move(screenAt(0.5f, 0.2f));
  EXPECT_FLOAT_EQ(word->localScale().x, 1);
  up(screenAt(0.5f, 0.2f));
  // Sixty frames outlast the fifty-frame fade, so a start made by mistake would have shown by now.
  frames(60);
  EXPECT_FALSE(part1scr::instance->isStart);
  EXPECT_EQ(roomScr::progress, 0);

  down(at);
  up(at);
  EXPECT_TRUE(roomScr::instance->sButton->isPlaying());
  kf::Object* black = find("Room1/Part0/Black");
  // One step on release plus 48 here makes 49, so the black cover is still on; the next frame is
  // the fiftieth and brings chapter 1.
  frames(48);  // the release frame made the first step
  EXPECT_TRUE(black->activeSelf());
  EXPECT_EQ(roomScr::progress, 0);
  frame();
  EXPECT_FALSE(black->activeSelf());
  EXPECT_EQ(stored(), 1);
  EXPECT_FALSE(find("Room1/Part0")->activeSelf());
  EXPECT_TRUE(find("Room1/Part1")->activeSelf());
}

class SwipeTest : public Room1Fixture {
 protected:
  // The base set-up runs first because open() needs the prepared engine. The swipe component is
  // looked up after loading and belongs to that scene.
  void SetUp() override {
    Room1Fixture::SetUp();
    open(1);
    swipe = on<part2>("Room1/Part1");
    ASSERT_TRUE(swipe);
  }
  float x() { return swipe->object->position().x; }
  float localX(kf::Object* o) { return o->localPosition().x; }
  // One drag across the screen, from and to these fractions of its width.
  void drag(std::initializer_list<float> stops) {
    // One finger stays down through all the stops, so a drag can turn back without a release. At
    // least one stop is required, as the first is read unchecked.
    auto it = stops.begin();
    kf::Vec2 at = screenAt(*it, 0.5f);
    down(at);
    for (++it; it != stops.end(); ++it) {
      kf::Vec2 next = screenAt(*it, 0.5f);
      slideFinger(at, next, 10);
      at = next;
    }
    up(at);
  }
  part2* swipe = nullptr;
};

TEST_F(SwipeTest, ATapOrAShortDragMovesNothing) {
  // This covers 0.08 of the width and is ignored, while the 0.12 drag at the end of the next case
  // is enough to place the spikes.
  drag({0.5f, 0.58f});
  frames(30);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_TRUE(swipe->isStart);
  EXPECT_EQ(swipe->igo, 0);
  EXPECT_EQ(roomScr::progress, 1);
}

TEST_F(SwipeTest, TheFirstDragBringsTheSpikesTheHeroDiesAndComesBackForAnotherTry) {
  kf::Object* corpse = find("Corpse");
  drag({0.85f, 0.1f});
  EXPECT_EQ(swipe->igo, 1);
  EXPECT_FLOAT_EQ(localX(swipe->img1), 16);  // dragged left: the right-hand picture came in
  runFor(0.4f);
  // The slide of -16 cancels the picture's local 16, which brings it to the middle.
  EXPECT_FLOAT_EQ(x(), -16);
  EXPECT_EQ(caption(), text(3));
  EXPECT_TRUE(swipe->isdead);

  runFor(0.6f);  // falling into the spikes
  EXPECT_LT(hero().object->position().y, -0.2f);
  runFor(0.55f);
  EXPECT_FALSE(hero().object->activeSelf());
  EXPECT_TRUE(corpse->activeSelf());
  EXPECT_TRUE(roomScr::instance->sDie->isPlaying());

  runFor(0.5f);  // the corpse goes, the pictures slide back and ignore the finger meanwhile
  EXPECT_FALSE(corpse->activeSelf());
  EXPECT_EQ(swipe->igo, 3);
  // The return runs from -16 up to 0. During the second drag x must keep growing, and ssx staying
  // 0 shows that the touch was not taken up.
  const float during = x();
  drag({0.2f, 0.9f});
  EXPECT_GT(x(), during);
  EXPECT_EQ(swipe->ssx, 0);

  runFor(1);
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_TRUE(hero().object->activeSelf());
  EXPECT_FLOAT_EQ(hero().object->position().x, 0);
  EXPECT_FLOAT_EQ(hero().object->position().y, 0);
  frames(10);
  EXPECT_NEAR(hero().object->position().y, 0, 1e-3f);  // he does not keep falling
  EXPECT_EQ(caption(), text(5));
  EXPECT_FALSE(swipe->isdead);

  drag({0.3f, 0.42f});  // a new try: this drag goes right, so the spikes come from the left
  EXPECT_FLOAT_EQ(localX(swipe->img1), -16);
  EXPECT_EQ(roomScr::progress, 1);
}

TEST_F(SwipeTest, TurningBackPastTheMiddleBringsTheSafePictureAndTheNextChapter) {
  // The finger goes left to 0.35, then back past its start at 0.5 to 0.98, all in one touch;
  // letting go at 0.35 is not what is tested here.
  drag({0.5f, 0.35f, 0.98f});
  EXPECT_EQ(swipe->igo, 2);
  runFor(0.5f);
  EXPECT_EQ(caption(), text(4));
  EXPECT_FALSE(swipe->img1->activeSelf());
  EXPECT_FALSE(swipe->shadow->activeSelf());
  EXPECT_TRUE(find("Floor0/Ground")->activeSelf());
  EXPECT_TRUE(find("Floor4")->activeSelf());
  runFor(0.5f);
  EXPECT_EQ(stored(), 2);
  EXPECT_FALSE(swipe->object->activeSelf());
  EXPECT_TRUE(find("Room1/Part2")->activeSelf());
  EXPECT_FLOAT_EQ(hero().body.rb->gravityScale, 1);
}

TEST_F(SwipeTest, ASlideStandsStillAndFallsSilentWhileTheGameIsPaused) {
  drag({0.85f, 0.1f});
  // The slide must already be under way, or standing still would prove nothing about the pause.
  ASSERT_EQ(swipe->igo, 1);
  EXPECT_FLOAT_EQ(swipe->ausCrack->volume, part2::kCrackMax);
  engine.time.timeScale = 0;
  const float at = x();
  frames(5);
  EXPECT_FLOAT_EQ(x(), at);
  EXPECT_FLOAT_EQ(swipe->ausCrack->volume, 0);
}

TEST_F(Room1ChaptersTest, APlatformPushedAgainstTheWallBringsTheFarKeyDownOnce) {
  open(4);
  kf::Object* fake = find("Room1/Part4/FakeKey");
  kf::Object* platform = find("Room1/Part4/Platform");
  const kf::Vec3 high = fake->position();
  // The trigger lies between -8.6, which leaves the key where it was, and -8.4, which drops it.
  platform->setPosition(kf::Vec3(-8.6f, 1, 0));
  frames(2);
  EXPECT_FLOAT_EQ(fake->position().x, high.x);
  platform->setPosition(kf::Vec3(-8.4f, 1, 0));
  frame();
  EXPECT_FLOAT_EQ(fake->position().x, part5::kDropTo.x);
  EXPECT_NEAR(fake->position().y, part5::kDropTo.y, 1e-3f);
  // The platform is still at -8.4, so a key that stays at x 2 shows the drop is not repeated.
  fake->setPosition(kf::Vec3(2, 1, 0));
  frame();
  EXPECT_FLOAT_EQ(fake->position().x, 2);
}

TEST_F(Room1ChaptersTest, ChapterFiveOpensWithTheKeyUsedAndTheDoorOpen) {
  open(5);
  // Chapters 4 and 5 share Part4, so the key object exists here and has to be switched off.
  EXPECT_FALSE(find("Room1/Part4/Key")->activeSelf());
  EXPECT_TRUE(on<roomDoor>("Room1/Props/Door")->isOpen);
  EXPECT_EQ(stored(), 5);
  EXPECT_EQ(caption(), text(13));
}

TEST_F(Room1ChaptersTest, TheFurnitureIsThereOnlyWithItsFloorGroup) {
  open(2);
  EXPECT_TRUE(find("Room1/Props")->activeSelf());
  // Chapter 19 turns on floor group 3 alone. The objects are looked up again because open() has
  // loaded the scene anew.
  open(19);
  EXPECT_FALSE(find("Floor0")->activeSelf());
  EXPECT_FALSE(find("Room1/Props")->activeSelf());
}

}  // namespace
