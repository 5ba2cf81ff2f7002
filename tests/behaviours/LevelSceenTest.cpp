// The five-page level strip: dead zone, swipe threshold, page bounds and the automatic moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/levelSceen.h"
#include "engine/runtime/Engine.h"
#include "tests/core/GameFixture.h"

namespace {

using Kind = kf::InputEvent::Kind;

class PagerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(engine.loadSceneFromJson(
        R"({"objects": [{"name": "Strip", "components": [{"type": "levelSceen"}]}]})"));
    strip = engine.find("Strip");
    pager = strip->get<levelSceen>();
    frame();
  }
  void onPage(float page) {
    pager->st = page;
    pager->vec = {page * 1920, 0, 0};
    strip->setLocalPosition(pager->vec);
  }
  // Presses at x 1000, drags by `by` pixels over ten frames and lets go.
  void swipe(float by) {
    engine.input.push({.kind = Kind::PointerDown, .pos = {1000, 500}});
    frame();
    for (int s = 1; s <= 10; ++s) {
      engine.input.push({.kind = Kind::PointerMove, .pos = {1000 + by * s / 10, 500}});
      frame();
    }
    engine.input.push({.kind = Kind::PointerUp, .pos = {1000 + by, 500}});
    frame();
  }
  void settle() {
    for (int f = 0; f < 120 && pager->block; ++f) frame();
  }
  float x() const { return strip->localPosition().x; }

  kf::Object* strip = nullptr;
  levelSceen* pager = nullptr;
};

TEST_F(PagerTest, SwipesFlipPagesWithinTheFiveAndShortDragsSettleBack) {
  struct Case {
    float page;
    float by;  // finger movement in pixels; negative is to the left
    float wantPage;
  };
  const Case cases[] = {
      {0, -30, 0},    {-2, 35, -2},                    // inside the dead zone
      {0, -400, -1},  {-3, -400, -4}, {-4, -400, -4},  // to the left: next page, none after -4
      {-2, 400, -1},  {-1, 400, 0},   {0, 400, 0},     // to the right: previous, none before 0
      {-1, -200, -1}, {-1, 200, -1},  {0, -299, 0},    // short swipes return to the page
  };
  for (const Case& c : cases) {
    onPage(c.page);
    swipe(c.by);
    settle();
    EXPECT_FALSE(pager->block);
    EXPECT_EQ(pager->st, c.wantPage) << "page " << c.page << " by " << c.by;
    EXPECT_EQ(x(), c.wantPage * 1920) << "page " << c.page << " by " << c.by;
  }
}

TEST_F(PagerTest, TheStripFollowsTheFingerButNotPastTheEnds) {
  struct Case {
    float page;
    float by;
    float wantX;  // while still held
  };
  const Case cases[] = {
      {-1, -39, -1920},  {-1, -100, -2020},
      {-1, 100, -1820},  {0, 100, 0},  // would show what lies before the first page
      {-4, -100, -7680},               // would show what lies after the last
      {-4, 100, -7580},  {0, -100, -100},
  };
  for (const Case& c : cases) {
    onPage(c.page);
    engine.input.push({.kind = Kind::PointerDown, .pos = {1000, 500}});
    frame();
    engine.input.push({.kind = Kind::PointerMove, .pos = {1000 + c.by, 500}});
    frame();
    EXPECT_EQ(x(), c.wantX) << "page " << c.page << " by " << c.by;
    engine.input.push({.kind = Kind::PointerUp, .pos = {1000 + c.by, 500}});
    frame();
    settle();
  }
}

TEST_F(PagerTest, ShortSwipesReturnAtOnceFromTheLeftAndGlideFromTheRight) {
  onPage(-1);
  swipe(-200);  // strip left of its page
  EXPECT_TRUE(pager->block);
  frame();
  EXPECT_FALSE(pager->block);
  EXPECT_EQ(x(), -1920);

  swipe(200);  // strip right of its page, at -1720
  frame();
  EXPECT_TRUE(pager->block);
  EXPECT_NEAR(x(), -1720 - 3000.0f / 60, 0.01f);
  settle();
  EXPECT_EQ(x(), -1920);
}

TEST_F(PagerTest, AGlideThatEndsExactlyOnThePageFreesThePager) {
  onPage(-1);
  swipe(187.5f);
  // Steps of 3000 / 64 = 46.875: the fourth lands on -1920 exactly.
  for (int f = 0; f < 4; ++f) engine.frame(1.0f / 64);
  EXPECT_EQ(x(), -1920);
  EXPECT_FALSE(pager->block);
  swipe(-400);
  settle();
  EXPECT_EQ(pager->st, -2);
}

// Gestures a player makes that once left the strip between pages or flipped one unasked.
struct Step {
  enum Kind { Down, Move, Up, Wait, Check } kind;
  float x = 0;     // Down, Move: the finger's x; Check: where the strip must be now
  int frames = 1;  // Move: over this many frames; Wait: this many
};
struct Gesture {
  const char* what;
  float page;
  std::vector<Step> steps;
  float wantPage;
};

TEST_F(PagerTest, EveryGestureLeavesTheStripOnAPageAndAStillFingerNeverMovesIt) {
  using S = Step;
  const Gesture gestures[] = {
      {"a tap during a glide, let go after it",
       0,
       {{S::Down, 1000},
        {S::Move, 600, 10},
        {S::Up},
        {S::Wait, 0, 5},
        {S::Down, 200},
        {S::Wait, 0, 60},
        {S::Check, -1920},
        {S::Up}},
       -1},
      {"a tap during a glide, let go during it",
       0,
       {{S::Down, 1000},
        {S::Move, 600, 10},
        {S::Up},
        {S::Wait, 0, 2},
        {S::Down, 1500},
        {S::Wait, 0, 2},
        {S::Up}},
       -1},
      {"a finger put down during a glide and swiped after it",
       -1,
       {{S::Down, 1000},
        {S::Move, 1400, 10},
        {S::Up},
        {S::Wait, 0, 2},
        {S::Down, 1000},
        {S::Wait, 0, 60},
        {S::Check, 0},
        {S::Move, 500, 10},
        {S::Check, 0},
        {S::Up}},
       0},
      {"out and back inside the dead zone",
       -1,
       {{S::Down, 1000},
        {S::Move, 1100, 5},
        {S::Check, -1820},
        {S::Move, 1020, 5},
        {S::Check, -1900},
        {S::Up}},
       -1},
      {"out and back to where it began, left of the page",
       -2,
       {{S::Down, 1000}, {S::Move, 800, 5}, {S::Move, 1000, 5}, {S::Check, -3840}, {S::Up}},
       -2},
      {"left, then right past the first page",
       0,
       {{S::Down, 1000}, {S::Move, 900, 5}, {S::Move, 1100, 5}, {S::Check, 0}, {S::Up}},
       0},
      {"right, then left past the last page",
       -4,
       {{S::Down, 1000}, {S::Move, 1100, 5}, {S::Move, 900, 5}, {S::Check, -7680}, {S::Up}},
       -4},
      {"a finger held still",
       -3,
       {{S::Down, 1000}, {S::Wait, 0, 60}, {S::Check, -5760}, {S::Up}},
       -3},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.what);
    onPage(g.page);
    frame();
    float at = 0;
    for (const Step& s : g.steps) {
      switch (s.kind) {
        case S::Down:
          at = s.x;
          engine.input.push({.kind = Kind::PointerDown, .pos = {at, 500}});
          frame();
          break;
        case S::Move: {
          const float from = at;
          for (int f = 1; f <= s.frames; ++f) {
            at = from + (s.x - from) * f / s.frames;
            engine.input.push({.kind = Kind::PointerMove, .pos = {at, 500}});
            frame();
          }
          break;
        }
        case S::Up:
          engine.input.push({.kind = Kind::PointerUp, .pos = {at, 500}});
          frame();
          break;
        case S::Wait:
          for (int f = 0; f < s.frames; ++f) frame();
          break;
        case S::Check:
          EXPECT_EQ(x(), s.x);
          break;
      }
    }
    settle();
    EXPECT_FALSE(pager->block);
    EXPECT_EQ(pager->st, g.wantPage);
    EXPECT_EQ(x(), g.wantPage * 1920);
  }
}

TEST_F(PagerTest, AStripPlacedOnAPageStartsFromThatPage) {
  // The strip laid out showing its second page: its first drag starts there, with no jump.
  kf::Engine other;
  ASSERT_TRUE(other.loadSceneFromJson(
      R"({"objects": [{"name": "Strip", "position": [-1920, 0], "components": [{"type": "levelSceen"}]}]})"));
  kf::Object* s = other.find("Strip");
  other.frame(1.0f / 60);
  EXPECT_EQ(s->get<levelSceen>()->st, -1);
  other.input.push({.kind = Kind::PointerDown, .pos = {1000, 500}});
  other.frame(1.0f / 60);
  other.input.push({.kind = Kind::PointerMove, .pos = {900, 500}});
  other.frame(1.0f / 60);
  EXPECT_EQ(s->localPosition().x, -2020);
}

TEST_F(PagerTest, InputWaitsWhileThePageMoves) {
  onPage(0);
  swipe(-400);
  ASSERT_TRUE(pager->block);
  swipe(-400);  // released while the first move still runs: 12 frames of 50 of 1920
  settle();
  EXPECT_EQ(pager->st, -1);
  EXPECT_EQ(x(), -1920);
}

}  // namespace
