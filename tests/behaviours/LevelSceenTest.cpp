// The five-page level strip: dead zone, swipe threshold, page bounds and the automatic moves.
#include <gtest/gtest.h>

#include <string>

#include "behaviours/levelSceen.h"
#include "engine/runtime/Engine.h"

namespace {

using Kind = kf::InputEvent::Kind;

class PagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.loadSceneFromJson(
        R"({"objects": [{"name": "Strip", "components": [{"type": "levelSceen"}]}]})"));
    strip = engine.find("Strip");
    pager = strip->get<levelSceen>();
    frame();
  }
  void frame() { engine.frame(1.0f / 60); }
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

  kf::Engine engine;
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
