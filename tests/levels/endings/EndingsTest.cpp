// The two closing scenes' directors on small fixture scenes: the happy ending's finished story,
// music, picture, walk and camera, and the farewell captions after the last level.
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "core/StoreLink.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "levels/endings/EndScr.h"
#include "levels/endings/megaendScr.h"
#include "localisation/LocScr.h"
#include "tests/SceneLookup.h"
#include "tests/core/GameFixture.h"

namespace {

class EndingsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.build.contentDir = KF_FIXTURE_DIR "/endings";
    // Thirteen entries give indices 0 to 12, so 12 is the last valid one. The assign replaces the
    // whole list and has to come before the two entries set below it.
    engine.build.scenes.assign(13, "arrived.json");
    engine.build.scenes[2] = "happy.json";
    engine.build.scenes[12] = "last.json";
    LocScr::setLaguage(0);
  }

  // Opens a scene and runs its first frame.
  void open(int index) {
    // A failed assertion here returns from open() only; the calling test carries on.
    ASSERT_TRUE(engine.loadSceneNow(index));
    frame();
  }
  kf::Object* obj(const std::string& path) { return testing_scene::find(engine, path); }
  // Valid only while scene 2 is open: in scene 12 the same object carries a megaendScr instead.
  EndScr& end() { return *obj("Ending")->get<EndScr>(); }
  kf::Rigidbody& body(const char* name) { return *obj(name)->get<kf::Rigidbody>(); }
  // Puts the girl at x, at rest, and lets one frame see her there.
  void girlAt(float x) {
    obj("Girl")->setPosition(x, 0);
    // Without this, a walk already under way could carry her off x during the frame, and the
    // picture test compares pp with x exactly.
    body("Girl").setVelocity({0, 0});
    frame();
  }
  const std::string& caption() { return obj("Caption")->get<kf::TextMesh>()->text; }
};

TEST_F(EndingsTest, OpeningTheHappyEndingFinishesTheStoryAtOnce) {
  // Starting from 0 proves that the 1 read below comes from opening the scene.
  ASSERT_EQ(engine.prefs.getInt("story", 0), 0);
  open(2);
  EXPECT_EQ(engine.prefs.getInt("story", 0), 1);
  // Leaving straight away keeps it.
  ASSERT_TRUE(engine.loadSceneNow(0));
  EXPECT_EQ(engine.prefs.getInt("story", 0), 1);
}

TEST_F(EndingsTest, MusicFadesInFromItsStartVolumeOnlyWhileMusicIsOn) {
  struct Case {
    int music;
    bool playing;
    float afterTenSteps;
  };
  // Only the rise is compared: 0.25 is taken off again below, leaving ten steps of kMusicStep with
  // music on and 0 with it off.
  for (const Case& c : {Case{1, true, 0.25f + 10 * EndScr::kMusicStep}, Case{0, false, 0.25f}}) {
    SCOPED_TRACE(c.music);
    MyConst::music = c.music;
    ASSERT_TRUE(engine.loadSceneNow(2));
    kf::AudioSource* music = obj("music")->get<kf::AudioSource>();
    EXPECT_EQ(music->isPlaying(), c.playing);
    const float before = music->volume;
    for (int i = 0; i < 10; ++i) step();
    EXPECT_NEAR(music->volume - before, c.afterTenSteps - 0.25f, 1e-5f);
    EXPECT_EQ(music->isPlaying(), c.playing);
  }
  // On, it stops at full volume.
  MyConst::music = 1;
  open(2);
  runFor(12);
  // An exact comparison, so the fade has to end on 1 itself and neither stop just short nor run
  // over.
  EXPECT_EQ(obj("music")->get<kf::AudioSource>()->volume, 1);
}

// Both endings play their music from the start while music is on, and never while it is off.
TEST_F(EndingsTest, EachEndingPlaysItsMusicOnlyWhileMusicIsOn) {
  for (int scene : {2, 12}) {
    for (int on : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "scene " << scene << ", music " << on);
      MyConst::music = on;
      open(scene);
      kf::AudioSource* music = obj("music")->get<kf::AudioSource>();
      EXPECT_EQ(music->isPlaying(), on == 1);
      runFor(16);  // past the last caption: a looping theme plays on
      EXPECT_EQ(music->isPlaying(), on == 1);
    }
  }
}

// The game's own scene 12, not the fixture: its director holds a looping theme of its own.
TEST_F(EndingsTest, TheLastEndingOfTheGameHasItsOwnTheme) {
  // Both the folder and entry 12 are replaced, since SetUp pointed them at the fixtures. The other
  // entries still carry fixture names, so this test opens scene 12 alone.
  engine.build.contentDir = KF_CONTENT_DIR;
  engine.build.scenes[12] = "scenes/ending_last.json";
  MyConst::music = 1;
  open(12);
  auto* director = obj("Ending")->get<megaendScr>();
  ASSERT_TRUE(kf::alive(director->music));
  EXPECT_EQ(director->music->clip, "sounds/music_last.json");
  EXPECT_TRUE(director->music->loop);
  EXPECT_TRUE(director->music->isPlaying());
  EXPECT_GT(director->music->volume, 0);
}

TEST_F(EndingsTest, ThePictureFollowsTheGirlFromMinusTwoToTwentyAndStaysOnceFull) {
  open(2);
  const kf::SpriteRenderer* he = obj("Picture")->get<kf::SpriteRenderer>();
  EXPECT_EQ(he->color.a, 0) << "drawn opaque by the scene, cleared at the start";
  struct Case {
    float x, alpha;
  };
  // Between -2 and 20 the alpha is (x + 2) / 22, so x = 9 gives 11 / 22 = 0.5. The cases share one
  // open scene and their order matters: going from 9 back to 3 lowers the alpha again, while after
  // 20 it stays 1 even at -9.
  const Case cases[] = {{-7, 0},   {-2, 0},        {-1.9f, 0.1f / 22},
                        {9, 0.5f}, {3, 5.0f / 22}, {19.9f, 21.9f / 22},
                        {20, 1},   {25, 1},        {0, 1},
                        {-9, 1}};
  for (const Case& c : cases) {
    girlAt(c.x);
    EXPECT_NEAR(he->color.a, c.alpha, 1e-5f) << c.x;
    EXPECT_EQ(end().pp, c.x);
  }
}

TEST_F(EndingsTest, TheGirlWalkingBackBeforeMinusTwoLeavesThePictureAsItWas) {
  open(2);
  girlAt(9);
  // At 9 the alpha became 0.5. A position below -2 leaves that value alone and does not clear it
  // to 0.
  girlAt(-5);
  EXPECT_NEAR(end().clr.a, 0.5f, 1e-5f);
}

TEST_F(EndingsTest, PastTenTheWalkStartsByItselfOnce) {
  open(2);
  // The limit itself does not count: exactly 10 starts nothing, 10.1 does.
  girlAt(10);
  EXPECT_FALSE(end().flag);
  EXPECT_EQ(body("Player").velocity().x, 0);
  girlAt(10.1f);
  EXPECT_TRUE(end().flag);
  EXPECT_NEAR(body("Girl").velocity().x, EndScr::kWalkSpeed, 1e-4f);
  EXPECT_NEAR(body("Player").velocity().x, EndScr::kWalkSpeed, 1e-4f);
  // Once only: stopped again, past ten, nobody is set going.
  body("Player").setVelocity({0, 0});
  girlAt(12);
  EXPECT_EQ(body("Player").velocity().x, 0);
  EXPECT_EQ(body("Girl").velocity().x, 0);
}

TEST_F(EndingsTest, AFingerOnEitherCharacterSetsBothWalkingAgain) {
  for (const char* who : {"Player", "Girl"}) {
    SCOPED_TRACE(who);
    open(2);
    // The odd starting speeds tell the two axes apart: x must be replaced by kWalkSpeed, while y
    // must come through unchanged.
    body("Player").setVelocity({0.5f, -1});
    body("Girl").setVelocity({0, 0.75f});
    const kf::Vec3 at = obj(who)->position();
    // Pointer events carry screen positions, so the character's place in the world goes through
    // the camera first.
    const kf::Vec2 px = engine.mainCamera()->worldToScreen({at.x, at.y});
    kf::InputEvent down;
    down.kind = kf::InputEvent::Kind::PointerDown;
    down.pos = px;
    engine.input.push(down);
    engine.frame(0);  // no physics step between the tap and the reading
    EXPECT_NEAR(body("Player").velocity().x, EndScr::kWalkSpeed, 1e-4f);
    EXPECT_NEAR(body("Girl").velocity().x, EndScr::kWalkSpeed, 1e-4f);
    EXPECT_NEAR(body("Player").velocity().y, -1, 1e-4f) << "the fall is kept";
    EXPECT_NEAR(body("Girl").velocity().y, 0.75f, 1e-4f);
    kf::InputEvent up = down;
    up.kind = kf::InputEvent::Kind::PointerUp;
    engine.input.push(up);
    frame();
  }
}

TEST_F(EndingsTest, TheCameraShowsTwentyUnitsAcrossOnEveryScreen) {
  // The width stays at 20 and the height gives way: about 11.25 units at 1920x1080, 15 at
  // 1440x1080 and 8.57 at 2520x1080.
  for (kf::Vec2 screen : {kf::Vec2{1920, 1080}, kf::Vec2{1440, 1080}, kf::Vec2{2520, 1080}}) {
    engine.platform().setScreenSize(screen);
    open(2);
    EXPECT_NEAR(engine.mainCamera()->visibleWidth(), 20, 1e-3f) << screen.x;
  }
}

// The star opens the store on a phone and the game's own page (set at build time) on a desktop.
TEST_F(EndingsTest, TheButtonsLeaveForTheMenuAndOpenTheRatePage) {
  const std::string store = "https://play.google.com/store/apps/details?id=ru.ovenmoth.kettlefern3";
  ASSERT_TRUE(kf::isWebAddress(gamePage())) << gamePage();
  // If the two addresses were equal, the desktop rounds could not tell which page was opened.
  ASSERT_NE(std::string(gamePage()), store);
  for (bool desktop : {false, true})
    for (int scene : {2, 12}) {
      SCOPED_TRACE(std::to_string(scene) + (desktop ? " desktop" : " phone"));
      MyConst::desktop = desktop;
      open(scene);
      // The two scenes have directors of different classes, so the hooks are called by name
      // through the common base. This relies on the director being the first component of Ending.
      auto* director = static_cast<kf::Behaviour*>(obj("Ending")->components()[0].get());
      ASSERT_TRUE(director->call("clickRate", {}));
      EXPECT_EQ(engine.device.lastUrl(), desktop ? std::string(gamePage()) : store);
      ASSERT_TRUE(director->call("clickEnd", {}));
      frame();
      EXPECT_EQ(engine.sceneIndex(), 0);
    }
  MyConst::desktop = true;
}

TEST_F(EndingsTest, TheFarewellCaptionsComeOnTimeAndTheLastClearsIt) {
  open(12);
  EXPECT_EQ(obj("Caption")->get<kf::TextMesh>()->sortingOrder, megaendScr::kCaptionOrder);
  struct Case {
    float at;
    std::string text;
  };
  // Each change, due at 3, 7, 11 and 15 seconds, is checked within 0.05 of its time. The last one
  // sets a single space, not an empty string.
  const Case cases[] = {{2.95f, ""},
                        {3.05f, "That was a fun journey"},
                        {6.95f, "That was a fun journey"},
                        {7.05f, "Thanks for helping us"},
                        {11.05f, "Bye"},
                        {14.95f, "Bye"},
                        {15.05f, " "},
                        {30, " "}};
  for (const Case& c : cases) {
    // The times are absolute, so only the remainder is run: from 2.95 to 3.05 is 0.1 seconds. The
    // cases must therefore stay in ascending order.
    runFor(c.at - engine.time.time);
    EXPECT_EQ(caption(), c.text) << c.at;
  }
}

TEST_F(EndingsTest, LeavingTheLastEndingEarlyDropsTheCaptionsStillToCome) {
  open(12);
  // Four seconds in, the first caption has been shown and the one due at 7 is still waiting.
  runFor(4);
  kf::Behaviour* director = obj("Ending")->get<megaendScr>();
  EXPECT_TRUE(engine.isInvoking(director, "do2"));
  ASSERT_TRUE(engine.loadSceneNow(0));
  // The director went with its scene, so the pointer serves here only to ask about pending calls
  // and must not be dereferenced.
  for (const char* op : {"do2", "do3", "do4"}) EXPECT_FALSE(engine.isInvoking(director, op));
  runFor(13);  // nothing left to run into the freed director
  EXPECT_EQ(engine.sceneIndex(), 0);
}

TEST_F(EndingsTest, TheCaptionsAreInTheLanguageShownAndAnEmptyTableGetsThePlayersOwn) {
  struct Case {
    int lang;
    bool tableLoaded;
    std::string first;
  };
  const Case cases[] = {{1, true, "Это было веселое путешествие"},
                        {0, false, "That was a fun journey"},
                        {1, false, "Это было веселое путешествие"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lang) + (c.tableLoaded ? " loaded" : " empty"));
    // SetUp has already loaded the English table. It has to be emptied again, or the cases without
    // a loaded table would prove nothing; the assertion below checks that it is.
    resetGameState();
    MyConst::lang = c.lang;
    if (c.tableLoaded) LocScr::setLaguage(c.lang);
    ASSERT_EQ(LocScr::getText(0).empty(), !c.tableLoaded);
    open(12);
    runFor(3.1f);
    EXPECT_EQ(caption(), c.first);
  }
}

}  // namespace
