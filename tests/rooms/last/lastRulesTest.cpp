// The last room's rules by numbers: where the walk back moves the chapter on, where platforms may
// stand, how the tilt steers the floating hero, where the secret arms and when the happy ending
// begins.
#include <gtest/gtest.h>

#include "rooms/last/lastRules.h"

namespace {

TEST(LastRoomRules, WalkBackChapters) {
  struct Case {
    int chapter;
    float x;
    int expected;
  };
  const Case cases[] = {{28, 56.0f, 28},
                        {28, 55.9f, 29},
                        {29, 40.0f, 29},
                        {29, 39.9f, 30},
                        {30, 24.0f, 30},
                        {30, 23.9f, 31},
                        // A chapter that moves on is tested for the next one in the same frame.
                        {28, 20.0f, 31},
                        {29, 30.0f, 30},
                        // Other chapters are not the walk's.
                        {27, 10.0f, 27},
                        {31, 10.0f, 31},
                        {5, 10.0f, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(lastRoom::walkBack(c.chapter, c.x), c.expected) << c.chapter << " at x " << c.x;
}

TEST(LastRoomRules, PlatformsStayBetween58And70) {
  const float in[] = {-100, 57.9f, 58, 64.25f, 70, 70.1f, 500};
  const float out[] = {58, 58, 58, 64.25f, 70, 70, 70};
  for (size_t i = 0; i < std::size(in); ++i) EXPECT_FLOAT_EQ(lastRoom::platformX(in[i]), out[i]);
}

TEST(LastRoomRules, Chapter33NeverDrivesRight) {
  const kf::Vec3 tilts[] = {{1, 0, 0}, {0.3f, -1, 0}, {0, 0, 0}, {-0.5f, 0.2f, 0}, {-1, -1, 0}};
  for (const kf::Vec3& a : tilts) {
    const kf::Vec2 v = lastRoom::float33(a);
    EXPECT_LE(v.x, 0) << a.x;
    EXPECT_FLOAT_EQ(v.y, 4 * a.y);
  }
  EXPECT_FLOAT_EQ(lastRoom::float33({-0.5f, 0, 0}).x, -2);
}

TEST(LastRoomRules, Chapter34DriftsToHeightZero) {
  struct Case {
    float y, vy;
  };
  const Case cases[] = {{2, -1}, {0.11f, -1}, {0.1f, 0}, {0, 0}, {-0.1f, 0}, {-0.11f, 1}, {-3, 1}};
  for (const Case& c : cases) {
    const kf::Vec2 v = lastRoom::float34({-1, 0.8f, 0}, c.y);
    EXPECT_FLOAT_EQ(v.x, -4);
    EXPECT_FLOAT_EQ(v.y, c.vy) << "at y " << c.y;  // the tilt's y never lifts him
  }
  EXPECT_FLOAT_EQ(lastRoom::float34({0.9f, 0, 0}, 0).x, 0);
}

TEST(LastRoomRules, SecretArmsOutsideTheHouseEnd) {
  const kf::Vec2 spot{84, -2.7f};
  for (int chapter : {0, 2, 4, 6, 25, 28, 31, 34}) EXPECT_TRUE(lastRoom::secretArms(chapter, spot));
  EXPECT_FALSE(lastRoom::secretArms(26, spot));
  EXPECT_FALSE(lastRoom::secretArms(27, spot));
  EXPECT_FALSE(lastRoom::secretArms(4, {83, -2.7f}));  // x must be beyond 83
  EXPECT_FALSE(lastRoom::secretArms(4, {84, -2.5f}));  // and y below -2.5
  EXPECT_FALSE(lastRoom::secretArms(4, {80, -11.5f}));
}

TEST(LastRoomRules, HappyEndingNeedsBoth) {
  struct Case {
    kf::Vec2 hero;
    float girlX;
    bool expected;
  };
  const Case cases[] = {{{92, -11.5f}, 89, true},   {{92, -11.5f}, 88, false},
                        {{92, -9.9f}, 89, false},   {{88, -11.5f}, 89, false},
                        {{100, -11.5f}, 95, false}, {{99.9f, -10.1f}, 88.1f, true},
                        {{85, -11.5f}, 95, false}};
  for (const Case& c : cases)
    EXPECT_EQ(lastRoom::happyEnding(c.hero, c.girlX), c.expected)
        << c.hero.x << ", " << c.hero.y << " girl " << c.girlX;
}

}  // namespace
