// The main menu's controller: pages, the two fades and where they lead, erase, language, and the
// small handlers around them.
#include <string>
#include <vector>

#include "core/StoreLink.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "localisation/LocButton2.h"
#include "menu/MenuFixture.h"
#include "menu/SadEndButton.h"

namespace {

using MenuScrTest = MenuFixture;

// Loads the menu afresh, calls its handlers by name as the buttons do, and reads back what they
// changed: the shown pages, the static settings in MyConst, the stored preferences and the
// engine's scene number. Settings and preferences have to be in place before loadMenu, because the
// menu is built from them. A fade moves one step a frame, so those tests count frames up to the
// load. Once another scene has loaded, the pointer from loadMenu no longer counts.
TEST_F(MenuScrTest, EachPageOpensInPlaceOfTheMainPageAndBackReturnsToIt) {
  struct Case {
    const char* op;
    int state;
    // A pointer to member lets one loop check a different page object for each handler.
    kf::Object* MenuScr::*page;
    bool bag;
  };
  const Case cases[] = {
      {"clkOptions", 1, &MenuScr::options, false},
      {"clkShare", 2, &MenuScr::share, true},
      {"clkLevels", 4, &MenuScr::levels, false},
  };
  // Without a stored "story" the level mode is closed, and clkLevels would show the notice instead
  // of its page.
  engine.prefs.setInt("story", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    MenuScr* m = loadMenu();
    call(m, c.op);
    EXPECT_EQ(m->state, c.state);
    EXPECT_TRUE((m->*c.page)->activeSelf());
    EXPECT_FALSE(m->menu->activeSelf());
    EXPECT_FALSE(m->boy->activeSelf());
    EXPECT_FALSE(m->girl->activeSelf());
    EXPECT_EQ(m->bag->activeSelf(), c.bag);

    call(m, "clkBack");
    EXPECT_EQ(m->state, 0);
    EXPECT_FALSE((m->*c.page)->activeSelf());
    EXPECT_TRUE(m->menu->activeSelf());
    EXPECT_TRUE(m->boy->activeSelf());
    EXPECT_TRUE(m->girl->activeSelf());
    EXPECT_FALSE(m->bag->activeSelf());
  }
}

TEST_F(MenuScrTest, WhileTheLevelModeIsClosedBothItsButtonsOnlyShowTheNotice) {
  MenuScr* m = loadMenu();
  call(m, "clkLevels");
  EXPECT_TRUE(m->dontAllow->activeSelf());
  EXPECT_EQ(m->state, 0);
  EXPECT_TRUE(m->menu->activeSelf());
  EXPECT_FALSE(m->levels->activeSelf());
  EXPECT_FALSE(m->boy->activeSelf());  // already hidden; the next Back brings them back

  // The notice is put away by hand, so that seeing it again can only come from the second button.
  m->dontAllow->setActive(false);
  call(m, "clkStartLevels");
  EXPECT_TRUE(m->dontAllow->activeSelf());
  EXPECT_FALSE(m->isWhite);
  EXPECT_FALSE(m->black->activeSelf());
  // A fade needs 25 frames to reach its load, so 40 would expose one that had started after all.
  frames(40);
  EXPECT_EQ(engine.sceneIndex(), 0);
}

TEST_F(MenuScrTest, TheFadeToBlackLoadsTheStoryInTheFrameItBecomesOpaque) {
  MenuScr* m = loadMenu();
  call(m, "clkStart");
  ASSERT_TRUE(m->black->activeSelf());
  // The overlay belongs to the menu scene, so it is read only before the load replaces that scene.
  const kf::UiImage* overlay = m->black->get<kf::UiImage>();
  EXPECT_EQ(overlay->color, (kf::Color{0, 0, 0, 0}));
  frame();
  EXPECT_NEAR(overlay->color.a, 0.04f, 1e-5f);
  EXPECT_EQ(overlay->color.r, 0);
  // With the frame above this makes 24 steps of 0.04, an alpha of 0.96: not yet opaque, so the
  // menu must still be there.
  frames(23);
  EXPECT_EQ(engine.sceneIndex(), 0);
  frame();  // the 25th step reaches 1
  EXPECT_EQ(engine.sceneIndex(), 1);
}

TEST_F(MenuScrTest, TheFadeToWhiteContinuesTheLevelModeWhereItWasLeft) {
  struct Case {
    int playingLevel;
    int storedLevel;  // 0: never written
    int scene;
  };
  // A save edited by hand: the stored "level" is held to the last one open (10: the ending scene
  // 12), so "level + 2" never overflows into a wrong scene.
  const Case cases[] = {{1, 0, 3}, {1, 4, 6}, {5, 2, 7}, {1, 2147483647, 12}, {1, -2147483647, 3}};
  // The scene is the level plus 2. With nothing stored, level 1 gives 3; a stored 4 gives 6; a
  // playing level of 5 gives 7 although 2 is stored. The huge value is held to 10 and gives 12,
  // the negative one to 1 and gives 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.playingLevel) + " " + std::to_string(c.storedLevel));
    engine.prefs.setInt("story", 1);
    // Zero is not written, so that case meets a key that is absent; the remove at the end of the
    // loop keeps it so wherever the case stands in the table.
    if (c.storedLevel) engine.prefs.setInt("level", c.storedLevel);
    MyConst::playingLevel = c.playingLevel;
    MenuScr* m = loadMenu();
    call(m, "clkStartLevels");
    EXPECT_TRUE(m->isWhite);
    frame();
    const kf::Color col = m->black->get<kf::UiImage>()->color;
    // The three channels add up to 3 only when each is full, which tells white from black while
    // the overlay is still mostly clear.
    EXPECT_EQ(col.r + col.g + col.b, 3);
    frames(24);
    EXPECT_EQ(engine.sceneIndex(), c.scene);
    engine.prefs.remove("level");
  }
}

TEST_F(MenuScrTest, ASceneThatIsRefusedGivesTheMenuBack) {
  engine.build.scenes[1] = "";
  MenuScr* m = loadMenu();
  call(m, "clkStart");
  // The load is tried and refused at the 25th step; one more frame gives the menu time to take its
  // overlay down.
  frames(26);
  EXPECT_EQ(engine.sceneIndex(), 0);
  EXPECT_FALSE(m->black->activeSelf());
  EXPECT_FALSE(m->isBlack);

  call(m, "clkStart");  // and it can be tried again
  EXPECT_TRUE(m->black->activeSelf());
  EXPECT_TRUE(m->isBlack);
}

// A phone's back key quits at once, even while a fade runs.
TEST_F(MenuScrTest, OnAPhoneEscapeQuitsEvenWhileAFadeRuns) {
  MyConst::desktop = false;
  for (bool fading : {false, true}) {
    SCOPED_TRACE(fading);
    engine.device.clearQuit();
    MenuScr* m = loadMenu();
    if (fading) call(m, "clkStart");
    frames(5);
    escape();
    EXPECT_TRUE(engine.device.quitRequested());
    EXPECT_FALSE(m->quit->activeSelf());
  }
  MyConst::desktop = true;
}

// On a desktop Escape asks first: a second Escape or No keeps the game, Yes quits. During a fade
// it asks nothing, the menu being on its way out.
TEST_F(MenuScrTest, OnADesktopEscapeAsksBeforeQuitting) {
  MenuScr* m = loadMenu();
  escape();
  EXPECT_TRUE(m->quit->activeSelf());
  EXPECT_FALSE(engine.device.quitRequested());
  EXPECT_TRUE(m->UIclick->isPlaying());
  escape();
  EXPECT_FALSE(m->quit->activeSelf());
  escape();
  call(m, "clkNoQuit");
  EXPECT_FALSE(m->quit->activeSelf());
  EXPECT_FALSE(engine.device.quitRequested());
  escape();
  call(m, "clkYesQuit");
  EXPECT_TRUE(engine.device.quitRequested());

  engine.device.clearQuit();
  m = loadMenu();
  call(m, "clkStart");
  frames(5);
  escape();
  EXPECT_FALSE(m->quit->activeSelf());
  EXPECT_FALSE(engine.device.quitRequested());
}

TEST_F(MenuScrTest, EraseAfterConfirmingClearsTheProgressAndKeepsTheSettings) {
  const std::vector<std::pair<const char*, int>> stored = {
      {"progress", 12}, {"fire", 1}, {"year", 2023}, {"story", 1}, {"level", 6},
      {"isLight", 0},   {"lang", 1}, {"sound", 0},   {"music", 0}};
  for (auto& [k, v] : stored) engine.prefs.setInt(k, v);
  // These two live in memory, not in the preferences, so the erase has to reset them separately or
  // the old progress would last until the game is restarted.
  MyConst::playingLevel = 5;
  MyConst::isKeyOn23 = 2;
  MenuScr* m = loadMenu();
  EXPECT_TRUE(m->bg2->activeSelf());
  EXPECT_FALSE(m->bg1->activeSelf());

  call(m, "clkErase");
  EXPECT_TRUE(m->sure->activeSelf());
  call(m, "clkNoSure");
  EXPECT_FALSE(m->sure->activeSelf());
  // The fallback -9 is not among the stored values, so a key that had been removed would show up
  // here instead of passing for a zero.
  for (auto& [k, v] : stored) EXPECT_EQ(pref(k, -9), v) << k;

  call(m, "clkErase");
  // Counted after the question is open, so that only the confirmation's own write is measured.
  const int writes = engine.prefs.writes();
  call(m, "clkYesSure");
  // One write: a kill in the middle of the erase leaves all of it done or none.
  EXPECT_EQ(engine.prefs.writes(), writes + 1);
  EXPECT_FALSE(m->sure->activeSelf());
  // The level goes back to 1, its first value, and not to 0 like the rest of the progress; the
  // last four keys are settings and keep what they held.
  const std::vector<std::pair<const char*, int>> after = {
      {"progress", 0}, {"fire", 0}, {"year", 0},  {"story", 0}, {"level", 1},
      {"isLight", 0},  {"lang", 1}, {"sound", 0}, {"music", 0}};
  for (auto& [k, v] : after) EXPECT_EQ(pref(k, -9), v) << k;
  EXPECT_EQ(MyConst::playingLevel, 1);
  EXPECT_EQ(MyConst::isKeyOn23, 0);
  EXPECT_TRUE(m->bg1->activeSelf());
  EXPECT_FALSE(m->bg2->activeSelf());

  // The same menu object, without a reload, must already treat the level mode as closed.
  call(m, "clkLevels");
  EXPECT_TRUE(m->dontAllow->activeSelf());
}

TEST_F(MenuScrTest, TheLanguageButtonFlipsStoresAndSwapsTheWordButtonsAtOnce) {
  struct Case {
    int from, to;
  };
  // The 7 stands for a damaged setting: it goes to 1, as 0 does, so one press is enough to get
  // back to a valid language.
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{7, 1}}) {
    SCOPED_TRACE(c.from);
    MyConst::lang = c.from;
    MenuScr* m = loadMenu();
    call(m, "clkLang");
    EXPECT_EQ(MyConst::lang, c.to);
    EXPECT_EQ(pref("lang", -1), c.to);
    const std::string suffix = c.to == 1 ? "_rus" : "_eng";
    // The buttons are read from the menu that was already open, so a picture that changed only on
    // the next load would fail.
    for (LocButton2* b : {m->b1, m->b2, m->b3})
      EXPECT_EQ(b->object->get<kf::UiImage>()->sprite.path, b->object->name + suffix);
    EXPECT_EQ(LocScr::getText(0), c.to == 1 ? "НАЧНЕМ" : "START");
  }
}

TEST_F(MenuScrTest, TheClickPlaysOnlyForIdZeroWithSoundOn) {
  struct Case {
    int sound, id;
    bool plays;
  };
  // Each condition fails alone once: sound off with id 0, then sound on with id 3.
  for (const Case& c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 3, false}}) {
    MyConst::sound = c.sound;
    MenuScr* m = loadMenu();
    call(m, "playSound", c.id);
    EXPECT_EQ(m->UIclick->isPlaying(), c.plays) << c.sound << " " << c.id;
  }
}

TEST_F(MenuScrTest, UnlockOpensTheLevelModeWithoutAClick) {
  MenuScr* m = loadMenu();
  call(m, "Unlock");
  EXPECT_EQ(pref("story", 0), 1);
  EXPECT_FALSE(m->UIclick->isPlaying());
}

TEST_F(MenuScrTest, TheSharePageStepsTheKeyHandOverOnlyFromItsFirstStep) {
  // Only 1 moves on, to 2. A 0 must not skip ahead and a 2 must not go further, however often the
  // page is opened.
  for (auto [before, after] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 2}}) {
    MyConst::isKeyOn23 = before;
    call(loadMenu(), "clkShare");
    EXPECT_EQ(MyConst::isKeyOn23, after) << before;
  }
}

TEST_F(MenuScrTest, RateOpensTheStoreOnAPhoneAndTheGamesPageOnADesktop) {
  std::string opened;
  engine.device.urlOpener = [&](const std::string& url) { opened = url; };
  MyConst::desktop = false;
  call(loadMenu(), "clkRate");
  EXPECT_EQ(opened, "https://play.google.com/store/apps/details?id=ru.ovenmoth.kettlefern3");
  MyConst::desktop = true;
  call(loadMenu(), "clkRate");
  EXPECT_EQ(opened, gamePage());
  EXPECT_TRUE(opened.starts_with("https://") || opened.starts_with("http://")) << opened;
}

TEST_F(MenuScrTest, TheMenuMusicIsStoppedAtStartOnlyWhenMusicIsOff) {
  for (int music : {1, 0}) {
    MyConst::music = music;
    EXPECT_EQ(loadMenu()->mmusic->isPlaying(), music == 1) << music;
  }
}

TEST_F(MenuScrTest, TheSadEndButtonGoesToTheBonusWorld) {
  loadMenu();
  engine.createObject("SadEnd")->add<SadEndButton>()->click();
  // The click only asks for the scene; the change is carried out in the next frame.
  frame();
  EXPECT_EQ(engine.sceneIndex(), 13);
}

TEST_F(MenuScrTest, TheInstanceGoesWithItsScene) {
  // The instance has to exist first, or finding it null after the load would prove nothing.
  ASSERT_NE(loadMenu(), nullptr);
  ASSERT_TRUE(engine.loadSceneNow(1));
  EXPECT_EQ(MenuScr::instance, nullptr);
}

}  // namespace
