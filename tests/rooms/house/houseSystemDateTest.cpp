// The house in a player's window, where the phone's date is the computer's: the player who sets
// the computer's date back a year while the game runs has left the window for it, and the focus
// change on the way back reads the new date. No set date, no date key: only the system's clock.
#include <gtest/gtest.h>

#include <ctime>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "rooms/house/roomHscr.h"
#include "story/girlScr.h"
#include "story/roomScr.h"

namespace {

std::time_t localNoon(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST(houseSystemDate, TheComputersDateSetBackWhileAwayBringsTheGirlBack) {
  struct Case {
    int year, month, day;  // the computer's date when the player comes back
    bool back;
  };
  const Case cases[] = {{2029, 6, 15, true}, {2030, 6, 16, false}, {2030, 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
    kf::Engine engine;
    engine.loadBuildList(KF_CONTENT_DIR);
    resetGameState();
    MyConst::sound = 0;
    std::time_t wall = localNoon(2030, 6, 15);
    double steady = 0;
    engine.device.setClockSource(nullptr);
    engine.device.setSystemClock([&] { return wall; }, [&] { return steady; });
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        engine.frame(1.0f / 60);
        steady += 1.0 / 60;
      }
    };
    auto focus = [&](bool on) {
      kf::InputEvent e;
      e.kind = kf::InputEvent::Kind::Focus;
      e.focused = on;
      engine.input.push(e);
      frames(1);
    };
    engine.prefs.setInt("progress", 19);
    engine.prefs.setInt("year", 0);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frames(30);
    ASSERT_NE(roomHscr::instance, nullptr);
    EXPECT_EQ(engine.prefs.getInt("year", -1), 2030);

    focus(false);
    wall = localNoon(c.year, c.month, c.day);  // in the computer's settings
    frames(30);
    EXPECT_EQ(roomScr::progress, 19);  // not seen before the player is back
    focus(true);
    EXPECT_EQ(roomScr::progress, c.back ? 20 : 19);
    EXPECT_EQ(engine.prefs.getInt("year", -1), c.back ? 0 : 2030);
    EXPECT_EQ(girlScr::instance && girlScr::instance->object->activeSelf(), c.back);
  }
}

}  // namespace
