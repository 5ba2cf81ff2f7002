// The bonus world's behaviours on a small fixture scene: the director's screens, captions,
// carrier hand-over, scroll and cuts, the music setting everywhere (the first music, the rain, the
// closing picture), the end's drift, sheet and picture, the way out; the girls, the camera trigger,
// the block, the finger carrier, the closing animation and the mover.
#include <gtest/gtest.h>

#include <string>

#include "bonus/bonusGirl.h"
#include "bonus/bonusProps.h"
#include "bonus/bonusTriggers.h"
#include "bonus/bonusWorldScr.h"
#include "bonus/endAnimbonus.h"
#include "bonus/taskalkaScr.h"
#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "levels/hero/lvlPlayerScr.h"
#include "levels/levelClick.h"
#include "localisation/LocScr.h"
#include "tests/SceneLookup.h"
#include "tests/core/GameFixture.h"

namespace {

class BonusTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.build.contentDir = KF_FIXTURE_DIR "/bonus";
    engine.build.scenes.assign(14, "arrived.json");
    engine.build.scenes[13] = "bonus.json";
    LocScr::setLaguage(0);
  }

  void open() {
    ASSERT_TRUE(engine.loadSceneNow(13));
    frame();
  }
  kf::Object* obj(const std::string& path) { return testing_scene::find(engine, path); }
  template <class T>
  T& at(const std::string& path) {
    return *obj(path)->get<T>();
  }
  bonusWorldScr& world() { return at<bonusWorldScr>("_Scriptor"); }
  kf::AudioSource& source(const char* name) {
    return at<kf::AudioSource>(std::string("_Scriptor/") + name);
  }
  lvlPlayerScr& hero() { return at<lvlPlayerScr>("Player"); }
  kf::Rigidbody& heroBody() { return at<kf::Rigidbody>("Player"); }
  kf::Collider* heroCollider() { return obj("Player")->get<kf::BoxCollider>(); }
  float camX() { return obj("Cam")->position().x; }
  bool active(const char* path) { return obj(path)->activeSelf(); }
  void pointer(kf::InputEvent::Kind k) {
    engine.input.push({.kind = k, .id = 0, .pos = {100, 100}});
    frame();
  }
};

TEST_F(BonusTest, TheFirstMusicAndTheRainObeyTheMusicSetting) {
  struct Case {
    int music;
    bool atStart, rainAtTheCut;
  };
  for (const Case& c : {Case{1, true, true}, Case{0, false, false}}) {
    SCOPED_TRACE(c.music);
    MyConst::music = c.music;
    open();
    EXPECT_EQ(source("Music").isPlaying(), c.atStart);
    EXPECT_EQ(world().mf, &source("Music"));
    // The third girl silences the first music; the rain then comes at the cut all the same.
    world().posid = 2;
    // posid was put at 2 by hand, as if two girls had been passed, which makes this the step that
    // stops the music.
    world().next(3);
    EXPECT_FALSE(source("Music").isPlaying());
    world().fastNext(3, 56, 0);
    EXPECT_EQ(source("Rain").isPlaying(), c.rainAtTheCut);
    EXPECT_EQ(world().mus, &source("Rain")) << "the music switch now governs the rain";
  }
}

TEST_F(BonusTest, TheClosingPictureTakesOverFromTheRainOnlyWithMusicOn) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    MyConst::music = music;
    open();
    world().fastNext(3, 56, 0);
    world().showFin();
    EXPECT_TRUE(world().fin);
    EXPECT_TRUE(active("Closing"));
    EXPECT_FALSE(source("Rain").isPlaying());
    // With the setting off neither source plays, yet mus still has to move back from the rain to
    // the first music.
    EXPECT_EQ(source("Music").isPlaying(), music == 1);
    EXPECT_EQ(world().mus, &source("Music"));
  }
}

TEST_F(BonusTest, EachGirlDoesHerPartOfTheWay) {
  open();
  // Started by hand, so that musicAfter shows what next() does, whatever the music setting.
  source("Music").play();
  struct Case {
    int id;
    bool carrier, caption0, caption1, musicAfter;
    int posid;
  };
  // In order along the way: caption 0 and the carrier, caption 1 and the legs back, then silence.
  const Case cases[] = {{1, true, true, false, true, 1},
                        {2, false, true, true, true, 2},
                        {3, false, true, true, false, 3},
                        {4, false, true, true, false, 4}};
  // The same state the carrier puts him in while it holds him: controls blocked and no gravity.
  hero().myBlock = true;
  heroBody().gravityScale = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    world().next(c.id);
    EXPECT_EQ(active("Carrier"), c.carrier);
    EXPECT_EQ(active("T0"), c.caption0);
    EXPECT_EQ(active("T1"), c.caption1);
    EXPECT_EQ(source("Music").isPlaying(), c.musicAfter);
    EXPECT_EQ(world().posid, c.posid);
    EXPECT_TRUE(world().moveFlag);
    if (c.id == 2) {
      EXPECT_FALSE(hero().myBlock) << "the second girl gives him back his legs, held or not";
      EXPECT_EQ(heroBody().gravityScale, 1);
    }
  }
}

TEST_F(BonusTest, ACaptionListShorterThanTheScreensIsSkipped) {
  open();
  // Leaves caption 0 only, so the first call has one to show and the second has none.
  world().texts.resize(1);
  world().next(1);
  world().next(2);  // posid 1: no second caption, nothing happens
  EXPECT_FALSE(active("T1"));
}

TEST_F(BonusTest, TheCameraScrollsToTheGirlsScreenAndACutLeavesTheScrollWhereItWas) {
  open();
  obj("Player")->setActive(false);  // no hero for the camera to wait for
  world().next(1);
  step();
  EXPECT_NEAR(camX(), 0.4f, 1e-4f);
  // 35 steps of 0.4 reach 14 give or take a float's last digit; it stops there exactly.
  steps(35);
  if (world().moveFlag) step();
  EXPECT_EQ(camX(), 14);
  EXPECT_FALSE(world().moveFlag);
  world().fastNext(3, 56, 1);
  EXPECT_EQ(obj("Cam")->position().x, 56);
  EXPECT_EQ(obj("Cam")->position().y, 1);
  EXPECT_NEAR(world().vec.x, 14, 1e-4f);
  // A later scroll starts from the last scroll's x, not from the cut.
  world().next(2);
  step();
  EXPECT_NEAR(camX(), 14.4f, 1e-4f);
}

// The picture is 14 units across; he must stay whole in it, with the grip ring around him.
TEST_F(BonusTest, TheCameraNeverLeavesTheHeroOutOfThePicture) {
  open();
  auto heroAt = [&](float x) {
    obj("Player")->setPosition({x, 0, 0});
    heroBody().setVelocity({0, 0});
    step();
  };
  const float reach = 7 - bonusWorldScr::kHeroHalf;
  // Stopped by the first girl: the scroll to the next screen goes only as far as keeps him in.
  heroAt(3.7f);
  world().next(1);
  steps(60);
  EXPECT_FALSE(world().moveFlag);
  EXPECT_NEAR(camX(), 3.7f + reach, 1e-3f);
  // He walks on: the camera comes to the girl's screen and stops there.
  heroAt(9);
  EXPECT_EQ(camX(), 14);
  heroAt(16);
  EXPECT_EQ(camX(), 14);
  // Back the way he came, the camera comes with him, but never left of the first screen.
  heroAt(2);
  EXPECT_NEAR(camX(), 2 + reach, 1e-3f);
  heroAt(-7);
  EXPECT_EQ(camX(), 0);
  // A cut that would leave him behind stops short of its point, and goes there as he walks in.
  heroAt(48);
  world().fastNext(3, 56, 1);
  step();
  EXPECT_NEAR(camX(), 48 + reach, 1e-3f);
  EXPECT_EQ(obj("Cam")->position().y, 1);
  heroAt(52);
  EXPECT_EQ(camX(), 56);
  // At the end he is gone from the scene and the drift is the camera's own.
  world().goend();
  world().goend2();
  const float x = camX();
  step();
  EXPECT_NEAR(camX(), x + bonusWorldScr::kDriftStep, 1e-4f);
}

TEST_F(BonusTest, TheEndDriftsToItsMarkThenDarkensThenShowsThePictureASecondLater) {
  open();
  // Placed 0.1 short of the mark at 84.5, to keep the drift down to about ten steps.
  obj("Cam")->setPosition({84.4f, 0, -10});
  world().goend();
  EXPECT_FALSE(active("Player"));
  EXPECT_FALSE(active("Part"));
  EXPECT_TRUE(active("EndAnim"));
  // goend() hides the hero and shows the closing animation; this second call sets the drift going.
  world().goend2();
  steps(9);
  EXPECT_FALSE(world().isend2);
  // 0.1 in ten steps of 0.01: the tenth or, by a float's last digit, the eleventh.
  step();
  if (!world().isend2) step();
  EXPECT_TRUE(world().isend2);
  const kf::SpriteRenderer& black = at<kf::SpriteRenderer>("Black");
  // Darkening begins in the very step that reaches the mark, so one step's worth, 0.005, is
  // already there.
  EXPECT_NEAR(black.color.a, 0.005f, 1e-5f);
  const float x = camX();
  step();
  EXPECT_GT(camX(), x) << "the drift goes on while the sheet darkens";
  // At 0.005 a step the sheet needs 200 steps to turn opaque. Two have run, so 205 more leave a
  // few to spare and show that the value stops at exactly 1.
  steps(205);
  EXPECT_EQ(black.color.a, 1);
  EXPECT_FALSE(world().isend);
  EXPECT_FALSE(world().isend2);
  // A tap before the picture does nothing.
  pointer(kf::InputEvent::Kind::PointerDown);
  pointer(kf::InputEvent::Kind::PointerUp);
  EXPECT_EQ(engine.sceneIndex(), 13);
  EXPECT_FALSE(world().fin);
  runFor(1.05f);
  EXPECT_TRUE(world().fin);
  // The press alone must not leave the picture; the release does.
  pointer(kf::InputEvent::Kind::PointerDown);
  EXPECT_EQ(engine.sceneIndex(), 13);
  pointer(kf::InputEvent::Kind::PointerUp);
  EXPECT_EQ(engine.sceneIndex(), 0);
}

TEST_F(BonusTest, EscapeLeavesForTheMenuWithTimeRunning) {
  open();
  // Time is stopped first: the key has to work all the same, and the menu must not inherit the
  // zero scale.
  engine.time.timeScale = 0;
  engine.input.push({.kind = kf::InputEvent::Kind::KeyDown, .key = "escape"});
  frame();
  EXPECT_EQ(engine.sceneIndex(), 0);
  EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(BonusTest, TheClickObeysTheSoundSetting) {
  for (int sound : {1, 0}) {
    MyConst::sound = sound;
    open();
    // Sound 1 must leave the click silent, so the check after playSound(0) shows the effect of
    // that call alone.
    world().playSound(1);
    EXPECT_FALSE(source("Click").isPlaying());
    world().playSound(0);
    EXPECT_EQ(source("Click").isPlaying(), sound == 1);
  }
}

// The level interface and pause this scene borrows click with the bonus world's sound, which the
// bonus world registered: the level mode does not know it.
TEST_F(BonusTest, TheBorrowedLevelInterfaceClicksWithTheBonusWorldsSound) {
  open();
  levelClick();  // the level director's click: there is none here
  EXPECT_FALSE(source("Click").isPlaying());
  uiClick();
  EXPECT_TRUE(source("Click").isPlaying());
}

TEST_F(BonusTest, AGirlFadesOnTheFirstTouchOfTheHeroAndThenGoes) {
  open();
  bonusGirl& g = at<bonusGirl>("Girl1");
  kf::Collider* other = obj("Block")->get<kf::BoxCollider>();
  g.onTriggerEnter(other);
  EXPECT_FALSE(g.isPass) << "only the object named Player counts";
  g.onTriggerEnter(heroCollider());
  EXPECT_EQ(world().posid, 1);
  // Set back so that a second report to the director would show as 1.
  world().posid = 0;
  g.onTriggerEnter(heroCollider());
  EXPECT_EQ(world().posid, 0) << "a second touch tells nothing";
  // The fade takes 0.05 a step: ten steps leave half, twenty leave nothing.
  steps(10);
  EXPECT_NEAR(obj("Girl1")->get<kf::SpriteRenderer>()->color.a, 0.5f, 1e-4f);
  steps(10);
  EXPECT_EQ(g.clr.a, 0);
  // She is clear after the last step, but her removal is looked for only once a frame has run.
  frame();
  EXPECT_EQ(obj("Girl1"), nullptr);
}

TEST_F(BonusTest, TheLastGirlStartsTheEndOnceWhenFaded) {
  open();
  bonusLastGirl& g = at<bonusLastGirl>("LastGirl");
  g.onTriggerEnter(heroCollider());
  // One step short of clear. The 25th step both brings the alpha to 0 and starts the closing
  // animation.
  steps(24);
  EXPECT_FALSE(active("EndAnim"));
  step();
  EXPECT_EQ(g.clr.a, 0);
  EXPECT_TRUE(active("EndAnim"));
  // Switched off by hand, so that a second start would show by its being on again.
  obj("EndAnim")->setActive(false);
  steps(5);
  EXPECT_FALSE(active("EndAnim")) << "once only";
  EXPECT_NE(obj("LastGirl"), nullptr) << "she stays, clear";
}

TEST_F(BonusTest, ACameraTriggerCutsOnceAndGoes) {
  open();
  nextView& v = at<nextView>("View");
  // Called directly instead of walking the hero in; the cut is done when the call returns, and the
  // trigger is gone a frame later.
  v.onTriggerEnter(heroCollider());
  EXPECT_EQ(obj("Cam")->position().x, 56);
  EXPECT_EQ(world().mus, &source("Rain"));
  frame();
  EXPECT_EQ(obj("View"), nullptr);
}

TEST_F(BonusTest, TheBlockGoesToItsPlaceWhenTheHeroEnters) {
  open();
  blockBonus& b = at<blockBonus>("BlockTrigger");
  b.onTriggerEnter(obj("Ground")->get<kf::BoxCollider>());
  EXPECT_EQ(obj("Block")->position().x, -50);
  b.onTriggerEnter(heroCollider());
  EXPECT_EQ(obj("Block")->position().x, 22);
  EXPECT_EQ(obj("Block")->position().y, 3);
  // Once fallen it stays where it lies: walking back through the trigger does not lift it again.
  obj("Block")->setPosition({22, -0.7f, 0});
  step();
  b.onTriggerEnter(heroCollider());
  EXPECT_EQ(obj("Block")->position().y, -0.7f);
  // Lying still on the floor it turns static: no push of his moves it along the way back.
  EXPECT_TRUE(b.landed);
  EXPECT_EQ(at<kf::Rigidbody>("Block").type, kf::BodyType::Static);
}

TEST_F(BonusTest, TheCarrierMovesTheHeroAfterThePressingFingerAndLetsHimFall) {
  open();
  obj("Carrier")->setActive(true);
  frame();
  taskalkaScr& t = at<taskalkaScr>("Carrier");
  obj("Player")->setPosition({0, 0, 0});
  heroBody().setVelocity({0, 0});
  frame();
  EXPECT_NEAR(obj("Carrier")->position().x, obj("Player")->position().x, 1e-4f);
  EXPECT_EQ(obj("Carrier")->position().z, -1);
  // A thumb already on the pad is the primary pointer; the carrying finger is another.
  engine.input.push({.kind = kf::InputEvent::Kind::PointerDown, .id = 1, .pos = {5, 5}});
  kf::Camera* cam = engine.mainCamera();
  // The screen point is worked out from the world point, so that both describe the same finger
  // under this camera.
  const kf::Vec2 fingerAt = cam->worldToScreen({2, 1});
  t.onPointerDown({fingerAt, {2, 1}, 2});
  EXPECT_TRUE(hero().myBlock);
  EXPECT_EQ(heroBody().gravityScale, 0);
  frame();
  const kf::Vec3 p = obj("Player")->position();
  // The speed is 7 times the gap between finger and hero: from 0, 0 to the finger at 2, 1 that
  // would be 14 to the right and 7 up.
  EXPECT_NEAR(heroBody().velocity().x, 7 * (2 - p.x), 0.05f);
  EXPECT_NEAR(heroBody().velocity().y, 7 * (1 - p.y), 0.05f);
  t.onPointerUp({fingerAt, {2, 1}, 2});
  EXPECT_FALSE(hero().myBlock);
  EXPECT_EQ(heroBody().gravityScale, 1);
  // Exactly zero, because no step runs between the release and the check; he starts to fall from
  // rest.
  EXPECT_EQ(heroBody().velocity().x, 0);
  EXPECT_EQ(heroBody().velocity().y, 0);
  // Turned off in mid-carry, it lets go: on again, it drives nothing.
  t.onPointerDown({fingerAt, {2, 1}, 2});
  obj("Carrier")->setActive(false);
  EXPECT_FALSE(t.flag);
}

TEST_F(BonusTest, TheClosingAnimationTurnsTheFigureAndHandsOverToTheDrift) {
  open();
  // Switched on beforehand, so the check below proves that enabling the animation hides the
  // sitting figure.
  obj("EndAnim/Sitting")->setActive(true);
  obj("EndAnim")->setActive(true);
  EXPECT_FALSE(active("EndAnim/Sitting"));
  const kf::SpriteRenderer& sr = at<kf::SpriteRenderer>("EndAnim/Figure");
  struct Case {
    float at;
    bool flipped, figure, sitting, isend;
  };
  // Samples lie 0.1 s from the changes: flipped after 1 s, back after 2 s, and after 3 s the
  // figure gives way to the sitting one and the drift begins.
  const Case cases[] = {{0.9f, false, true, false, false},
                        {1.1f, true, true, false, false},
                        {2.1f, false, true, false, false},
                        {3.1f, false, false, true, true}};
  float now = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // The table counts from the start of the animation while runFor() counts from now, hence the
    // difference.
    runFor(c.at - now);
    now = c.at;
    EXPECT_EQ(sr.flipX, c.flipped);
    EXPECT_EQ(active("EndAnim/Figure"), c.figure);
    EXPECT_EQ(active("EndAnim/Sitting"), c.sitting);
    EXPECT_EQ(world().isend, c.isend);
  }
}

TEST_F(BonusTest, TheMoverGoesToAndFroBetweenItsEnds) {
  open();
  kf::Object* m = obj("Mover");
  // start 1 left of 600, end 2 right of it, 0.5 a step; it turns the step after it passed an end.
  const float xs[] = {600.5f, 601, 601.5f, 602, 602.5f, 602, 601.5f, 601,
                      600.5f, 600, 599.5f, 599, 598.5f, 599, 599.5f};
  for (float x : xs) {
    step();
    EXPECT_NEAR(m->position().x, x, 1e-4f);
  }
}

TEST_F(BonusTest, StartedWithoutTheMenuTheTextTableIsFilledInRussian) {
  // Cleared after SetUp has chosen a language and before open(), since the scene's own start is
  // what must fill the table.
  LocScr::text[0].clear();
  open();
  EXPECT_EQ(LocScr::text[87], "Дай мне руку");
}

}  // namespace
