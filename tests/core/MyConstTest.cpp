// The small math every room relies on, and the boot of the menu scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/GameState.h"
#include "core/Keys.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"

namespace {

TEST(MyConst, MinRoudIsOneLowerAtWholeNumbersAtOrBelowZero) {
  struct Case {
    float val;
    int want;
  };
  const Case cases[] = {{2.7f, 2},   {1, 1},   {0.5f, 0},   {0, -1},
                        {-0.5f, -1}, {-1, -2}, {-1.5f, -2}, {-2, -3}};
  for (const Case& c : cases) EXPECT_EQ(MyConst::minRoud(c.val), c.want) << "val " << c.val;
}

TEST(MyConst, DistanceAndEqualityIgnoreZAndAreStrict) {
  EXPECT_FLOAT_EQ(MyConst::dist({0, 0, 5}, {3, 4, -7}), 5);

  EXPECT_FALSE(MyConst::equal(1.0f, 1.5f, 0.5f));
  EXPECT_FALSE(MyConst::equal(1.5f, 1.0f, 0.5f));
  EXPECT_TRUE(MyConst::equal(1.0f, 1.4f, 0.5f));

  EXPECT_FALSE(MyConst::equal(kf::Vec3{0, 0, 5}, kf::Vec3{3, 4, -7}, 5));
  EXPECT_TRUE(MyConst::equal(kf::Vec3{0, 0, 5}, kf::Vec3{3, 4, -7}, 5.01f));
}

TEST(MyConst, InitFitsSixteenUnitsAcrossTheScreen) {
  kf::Engine engine;
  engine.platform().setScreenSize({1280, 720});
  MyConst::init();
  EXPECT_FLOAT_EQ(MyConst::SCR_W, 1280);
  EXPECT_FLOAT_EQ(MyConst::SCR_H, 720);
  EXPECT_FLOAT_EQ(MyConst::GAME_H, 9);
  EXPECT_FLOAT_EQ(MyConst::pX, 16.0f / 1280);
  EXPECT_FLOAT_EQ(MyConst::pY, MyConst::pX);
}

TEST(MyConst, InitMeasuresThePictureOfTheWorldNotTheBarsBesideIt) {
  // A 21:9 screen and a camera of 16:9 at most: the world is drawn 1920 pixels wide, so a pixel
  // is 16 / 1920 units and the picture 9 units high (the house room puts its camera by that).
  kf::Engine engine;
  engine.platform().setScreenSize({2520, 1080});
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera", "maxAspect": 1.777778}]}]})"));
  MyConst::init();
  EXPECT_NEAR(MyConst::SCR_W, 1920, 0.01f);
  EXPECT_FLOAT_EQ(MyConst::SCR_H, 1080);
  EXPECT_NEAR(MyConst::GAME_H, 9, 1e-4f);
  EXPECT_NEAR(MyConst::pX, 16.0f / 1920, 1e-7f);
}

TEST(MyConst, MousePosIsInWorldUnitsWithZeroZ) {
  kf::Engine engine;
  engine.platform().setScreenSize({1280, 720});
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "Cam", "position": [5, 2, -10], "components": [{"type": "Camera"}]}]})"));
  engine.input.push({.kind = kf::InputEvent::Kind::PointerMove, .pos = {640, 360}});
  engine.frame(1.0f / 60);
  EXPECT_EQ(MyConst::mousePos(), (kf::Vec3{5, 2, 0}));
  EXPECT_EQ(MyConst::mousePosition, (kf::Vec3{5, 2, 0}));
}

TEST(Keys, ANeverWrittenKeyReadsItsOwnDefault) {
  kf::Engine engine;
  struct Case {
    const char* key;
    int def;
  };
  const Case cases[] = {{Keys::progress, 0}, {Keys::level, 1}, {Keys::story, 0},
                        {Keys::fire, 0},     {Keys::year, 0},  {Keys::isLight, -1},
                        {Keys::lang, -1},    {Keys::sound, 1}, {Keys::music, 1}};
  for (const Case& c : cases) EXPECT_EQ(readKey(c.key), c.def) << c.key;

  writeKey(Keys::level, 4);
  EXPECT_EQ(engine.prefs.getInt("level", 0), 4);
  EXPECT_EQ(readKey(Keys::level), 4);
  int def = 0;
  EXPECT_FALSE(Keys::defaultOf("levels", def));
}

// A save is a file the user can edit: every key the game reads comes back within what the game
// can use. Counts and switches are held at the nearer end; a state that names one of a few cases
// reads as never written.
TEST(Keys, AStoredValueOutOfItsRangeReadsAsOneTheGameCanUse) {
  kf::Engine engine;
  constexpr int kMax = 2147483647, kMin = -kMax - 1;
  struct Case {
    const char* key;
    int stored, want;
  };
  const Case cases[] = {
      {Keys::progress, kMax, 36}, {Keys::progress, -5, 0},  {Keys::progress, 35, 35},
      {Keys::level, kMax, 10},    {Keys::level, kMin, 1},   {Keys::level, 9, 9},
      {Keys::story, 7, 1},        {Keys::fire, -1, 0},      {Keys::year, kMax, 9999},
      {Keys::year, -2024, 0},     {Keys::year, 2024, 2024}, {Keys::isLight, 3, -1},
      {Keys::isLight, 0, 0},      {Keys::lang, kMin, -1},   {Keys::lang, 1, 1},
      {Keys::sound, 5, 1},        {Keys::music, -3, 0},
  };
  for (const Case& c : cases) {
    engine.prefs.setInt(c.key, c.stored);
    EXPECT_EQ(readKey(c.key), c.want) << c.key << " " << c.stored;
    EXPECT_EQ(engine.prefs.getInt(c.key, 0), c.stored) << "the store itself keeps what it holds";
  }
  // A name the game does not know keeps its value.
  engine.prefs.setInt("other", kMax);
  EXPECT_EQ(readKey("other", 0), kMax);
}

TEST(Keys, SeveralKeysGoToTheStoreInOneWrite) {
  kf::Engine engine;
  const int before = engine.prefs.writes();
  writeKeys({{Keys::year, 0}, {Keys::fire, 0}});
  EXPECT_EQ(engine.prefs.writes(), before + 1);
  EXPECT_TRUE(engine.prefs.has(Keys::year));
  EXPECT_TRUE(engine.prefs.has(Keys::fire));
}

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameState();
    engine.targetFrameRate = 30;
  }
  bool boot() {
    return engine.loadSceneFromJson(
        R"({"objects": [{"name": "Boot", "components": [{"type": "mainScr"}]}]})");
  }
  kf::Engine engine;
};

TEST_F(BootTest, TheUsersChoiceWinsOverTheSystemLanguageOnceMade) {
  struct Case {
    std::optional<int> stored;
    const char* system;
    int want;
  };
  const Case cases[] = {
      {std::nullopt, "ru", 1},
      {std::nullopt, "en", 0},
      {std::nullopt, "de", 0},
      {-1, "ru", 1},
      {0, "ru", 0},
      {1, "en", 1},
      {7, "ru", 1},  // not a language the game has: as if never chosen
  };
  for (const Case& c : cases) {
    engine.prefs.remove("lang");
    if (c.stored) engine.prefs.setInt("lang", *c.stored);
    engine.device.setSystemLanguage(c.system);
    MyConst::lang = 1 - c.want;

    ASSERT_TRUE(boot());
    EXPECT_EQ(MyConst::lang, c.want) << "stored " << c.stored.value_or(-99) << " " << c.system;
    EXPECT_EQ(LocScr::text[0], c.want == 1 ? "НАЧНЕМ" : "START");
    // The language picked from the system is never written back.
    EXPECT_EQ(engine.prefs.has("lang"), c.stored.has_value());
  }
}

TEST_F(BootTest, ReadsTheSettingsAndAsksForSixtyFrames) {
  engine.prefs.setInt("sound", 0);
  ASSERT_TRUE(boot());
  EXPECT_EQ(MyConst::sound, 0);
  EXPECT_EQ(MyConst::music, 1);
  EXPECT_EQ(engine.targetFrameRate, 60);

  // Every load of the menu re-reads the store.
  engine.prefs.setInt("sound", 1);
  engine.prefs.setInt("music", 0);
  ASSERT_TRUE(boot());
  EXPECT_EQ(MyConst::sound, 1);
  EXPECT_EQ(MyConst::music, 0);
}

}  // namespace
