// Language loads into the process-wide table.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "core/GameState.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "localisation/TextData.h"

namespace {

// The date is pinned because a language load writes the device's year into the table; with the
// real clock the expected texts would change every year.
class LocScrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameState();
    engine.device.setDate(2031, 5, 6);
  }
  kf::Engine engine;
};

// Mirrors what a load does to a raw entry: null becomes an empty string, and the year entry gets
// the year added, so "RIP " in 2031 gives "RIP 2031".
std::string expected(const char* s, std::size_t n, int year) {
  if (!s) return "";
  return n == kf::kYearText ? std::string(s) + std::to_string(year) : std::string(s);
}

// English is loaded first and copied, so that an entry the Russian load failed to replace would
// show up as an English leftover.
TEST_F(LocScrTest, ASwitchReplacesEveryFilledEntryAndEveryPlace) {
  LocScr::setLaguage(0);
  const auto english = LocScr::text;
  const auto englishHelp = LocScr::helpRoomText;
  const kf::Vec3 v2 = LocScr::v2;

  LocScr::setLaguage(1);
  const kf::LanguageTexts& ru = kf::russianTexts();
  int changed = 0;
  for (std::size_t n = 0; n < LocScr::kCount; ++n) {
    EXPECT_EQ(LocScr::text[n], expected(ru.text[n], n, 2031)) << "text " << n;
    EXPECT_EQ(LocScr::helpRoomText[n], ru.help[n] ? ru.help[n] : "") << "help " << n;
    changed += LocScr::text[n] != english[n];
    changed += LocScr::helpRoomText[n] != englishHelp[n];
  }
  // Guards the loop above, which would also pass if both languages held the same texts.
  EXPECT_GT(changed, 100);

  struct Place {
    const char* name;
    kf::Vec3 got, want;
  };
  const Place places[] = {{"startPos", LocScr::startPos, {0.45f, 3, 0}},
                          {"touchPos", LocScr::touchPos, {-0.85f, -0.5f, 0}},
                          {"v1", LocScr::v1, {94, 3, 0}},
                          {"v2", LocScr::v2, {97, 3, 0}},
                          {"v3", LocScr::v3, {98, 2, 0}},
                          {"v4", LocScr::v4, {100.5f, 2, 0}}};
  for (const Place& p : places) EXPECT_EQ(p.got, p.want) << p.name;
  // v2 is the one place that is the same in both languages, so it is compared with the English
  // copy.
  EXPECT_EQ(LocScr::v2, v2);

  LocScr::setLaguage(0);
  EXPECT_EQ(LocScr::text, english);
  EXPECT_EQ(LocScr::startPos, (kf::Vec3{-1, 3, 0}));
  EXPECT_EQ(LocScr::touchPos, (kf::Vec3{1.5f, -0.5f, 0}));
  EXPECT_EQ(LocScr::v1, (kf::Vec3{93, 3, 0}));
  EXPECT_EQ(LocScr::v3, (kf::Vec3{99.2f, 2, 0}));
  EXPECT_EQ(LocScr::v4, (kf::Vec3{102.5f, 2, 0}));
}

// The first loop runs before any language was loaded, so the table must stay empty and the places
// zero while YEAR is set.
TEST_F(LocScrTest, AnUnknownLanguageOnlyRefreshesTheYear) {
  for (int lang : {-1, 2, 99}) {
    LocScr::setLaguage(lang);
    EXPECT_EQ(LocScr::YEAR, 2031);
    EXPECT_TRUE(LocScr::text[0].empty()) << lang;
    EXPECT_EQ(LocScr::v1, (kf::Vec3{}));
  }

  // With a table loaded, number 5 moves YEAR to 2040 but rebuilds no text, so the gravestone keeps
  // 2031.
  LocScr::setLaguage(1);
  const auto russian = LocScr::text;
  engine.device.setDate(2040, 1, 1);
  LocScr::setLaguage(5);
  EXPECT_EQ(LocScr::YEAR, 2040);
  EXPECT_EQ(LocScr::text, russian);
  EXPECT_EQ(LocScr::text[34], "RIP 2031");
}

// Moving the device's clock changes nothing by itself. The year is baked into the text at load, so
// 2030 appears only after the next setLaguage.
TEST_F(LocScrTest, TheGravestoneShowsTheYearOfTheLastLoad) {
  LocScr::setLaguage(0);
  EXPECT_EQ(LocScr::text[34], "RIP 2031");
  engine.device.shiftYears(-1);
  EXPECT_EQ(LocScr::text[34], "RIP 2031");
  LocScr::setLaguage(1);
  EXPECT_EQ(LocScr::text[34], "RIP 2030");
  EXPECT_EQ(LocScr::YEAR, 2030);
}

// Ids such as 85 or help 39 are gaps inside the table, while -1 and 100 lie outside it; both kinds
// give an empty string. Text 33 is a single space, which counts as filled and must come back
// unchanged.
TEST_F(LocScrTest, EmptyAndOutOfRangeEntriesYieldNothing) {
  LocScr::setLaguage(0);
  for (int id : {85, 58, 98, -1, 100}) EXPECT_EQ(LocScr::getText(id), "") << id;
  for (int id : {39, 40, 50, 99, -1, 100}) EXPECT_EQ(LocScr::getHelpRoom(id), "") << id;
  EXPECT_EQ(LocScr::getText(33), " ");
  EXPECT_EQ(LocScr::getHelpRoom(44), "Press I in IQ");
}

}  // namespace
