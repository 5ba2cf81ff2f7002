// The volume and full-screen settings: read at boot, kept in the store, volume 0 quiet and not
// off, music told from sound effects by the clip's name, full screen kept whoever changes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boot/mainScr.h"
#include "core/GameState.h"
#include "core/Keys.h"
#include "core/MyConst.h"
#include "core/Settings.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "story/roomScr.h"

namespace {

// The settings live in MyConst's statics, which outlast a case, while gtest builds a new fixture,
// and with it a new engine, for each one. The reset in SetUp covers the half that a new engine
// does not.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetGameState(); }
  kf::Engine engine;
};

TEST_F(SettingsTest, TheBootReadsTheVolumesAndTheGainHearsMusicAndSoundsApart) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    int music, sound;
  };
  const Case cases[] = {
      {"nothing stored: full", {}, 100, 100},
      {"as stored", {{"musicVolume", 30}, {"soundVolume", 0}}, 30, 0},
      {"past the range: held within", {{"musicVolume", 250}, {"soundVolume", -5}}, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one engine, so a key left by an earlier row would be read by a later one that
    // stores nothing.
    for (const char* k : {"musicVolume", "soundVolume"}) engine.prefs.remove(k);
    for (auto& [k, v] : c.stored) engine.prefs.setInt(k, v);
    mainScr::boot();
    EXPECT_EQ(MyConst::musicVolume, c.music);
    EXPECT_EQ(MyConst::soundVolume, c.sound);
    // Row two tells the two gains apart: music 30 must give 0.3 here, and sound 0 must give 0
    // below. In row one both are 1.
    for (const char* clip : {"sounds/music_story.json", "sounds/music_menu.json"})
      EXPECT_FLOAT_EQ(engine.audio.gainOf(clip), c.music / 100.0f) << clip;
    // The last name contains "music" yet must follow the sound volume, so that word alone does not
    // make a clip music.
    for (const char* clip : {"sounds/click.json", "sounds/rain.json", "sounds/music.json.bak"})
      EXPECT_FLOAT_EQ(engine.audio.gainOf(clip), c.sound / 100.0f) << clip;
    EXPECT_EQ(MyConst::music, 1) << "the toggles keep their own setting";
    EXPECT_EQ(MyConst::sound, 1);
  }
}

TEST_F(SettingsTest, AVolumeIsHeldWithinItsRangeStoredAndTakenByWhatPlays) {
  mainScr::boot();
  // Taken after the boot, so only what the setter does can move the count; how far it moves is
  // left open.
  const unsigned before = engine.audio.gainChanges();
  settings::setMusicVolume(-10);
  EXPECT_EQ(MyConst::musicVolume, 0);
  // The fallback of -1 can't pass for the held value 0, so a key never written fails here.
  EXPECT_EQ(engine.prefs.getInt("musicVolume", -1), 0);
  EXPECT_NE(engine.audio.gainChanges(), before) << "playing sources take it at their next tick";
  settings::setSoundVolume(140);
  EXPECT_EQ(engine.prefs.getInt("soundVolume", -1), 100);
  EXPECT_EQ(MyConst::music, 1) << "volume 0 is quiet, not off";
  EXPECT_FALSE(engine.prefs.has("music"));
}

TEST_F(SettingsTest, FullScreenIsKeptWhoeverChangesItAndWithNoWindowTheSettingIsTheState) {
  engine.prefs.setInt("fullscreen", 1);
  mainScr::boot();
  EXPECT_TRUE(engine.device.fullscreen()) << "no window: the stored setting";
  // This goes to the device and not through settings, so the store must follow the device's own
  // change.
  engine.device.setFullscreen(false);  // as F11 would
  EXPECT_EQ(engine.prefs.getInt("fullscreen", -1), 0);
  settings::setFullscreen(true);
  EXPECT_EQ(engine.prefs.getInt("fullscreen", -1), 1);
  // With a window, the window's state is the device's: the boot does not overrule it.
  engine.device.windowMode = [](bool) { return true; };
  // The store was last checked holding 1, so a boot that applied it would fail the final check.
  engine.device.startFullscreen(false);
  mainScr::boot();
  EXPECT_FALSE(engine.device.fullscreen());
}

// --log says which chapter was saved, and no stray word.
TEST_F(SettingsTest, TheLogNamesTheChapterSaved) {
  std::vector<std::string> lines;
  kf::log::setSink([&](kf::log::Level, const std::string& s) { lines.push_back(s); });
  engine.prefs.setInt("progress", 4);
  roomScr* director = engine.createObject("D")->add<roomScr>();
  director->plus();
  // Given a number, plus saves that chapter itself: 12, not 5 + 12. Without one it goes from the
  // stored 4 to 5.
  director->plus(12);
  // The sink holds a reference to the local `lines`, so it must be removed before the case
  // returns.
  kf::log::setSink(nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "story chapter 5 saved"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "story chapter 12 saved"), lines.end());
  // Whole lines are compared, so a longer line containing "plus" is allowed.
  for (const std::string& l : lines) EXPECT_TRUE(l != "plus" && l != "plus int") << l;
}

}  // namespace
