// The story director: the music ramp, the chapter jumps of plus(), the hand-over between the first
// room's chapter objects and the sounds.
#include <gtest/gtest.h>

#include "tests/story/StoryFixture.h"

namespace {

class roomScrTest : public StoryFixture {
 protected:
  kf::AudioSource& music() { return *director().music; }
};

// The ramp moves 0.1 a second: 0.07 to 0.3 is 0.23, so 2.3 seconds. After 2.2 it stands near 0.29;
// the next 0.15 would overshoot, so the exact check shows that it stops on its target.
TEST_F(roomScrTest, MusicRampFrom007To03TakesTwoPointThreeSeconds) {
  open(36);
  director().SetMusicVolume(0.07f, false);
  director().SetMusicVolume(0.3f, true);
  runFor(2.2f);
  EXPECT_LT(music().volume, 0.3f);
  EXPECT_NEAR(music().volume, 0.07f + 0.22f, 0.01f);
  runFor(0.15f);
  EXPECT_FLOAT_EQ(music().volume, 0.3f);
}

// One second up from 0.07 gives about 0.17, then half a second down gives about 0.12. Were the
// first ramp still running, the two would cancel out and the volume would stay near 0.17.
TEST_F(roomScrTest, ASecondRampReplacesTheFirstFromWhereItGotTo) {
  open(36);
  director().SetMusicVolume(0.07f, false);
  director().SetMusicVolume(0.3f, true);
  runFor(1);
  const float reached = music().volume;
  director().SetMusicVolume(0, true);
  runFor(0.5f);
  EXPECT_NEAR(music().volume, reached - 0.05f, 0.005f);
}

TEST_F(roomScrTest, RampStandsStillWhileTimeIsStopped) {
  open(36);
  director().SetMusicVolume(0, false);
  director().SetMusicVolume(1, true);
  engine.time.timeScale = 0;
  const float before = music().volume;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FLOAT_EQ(music().volume, before);
}

TEST_F(roomScrTest, MusicOffInTheSettingsStopsTheMusicOnCreation) {
  // Set before the scene opens, because the setting has to take effect as the music is created.
  MyConst::music = 0;
  open(36);
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(roomScrTest, Plus15ClimbsIntoRoom5AndGivesTheCameraBackAfterTheGlide) {
  open(14);
  // Floor1 has to be on beforehand, or finding it off after the glide would prove nothing.
  obj("Floor1")->setActive(true);
  director().plus(15);
  EXPECT_EQ(engine.prefs.getInt("progress", 0), 15);
  EXPECT_TRUE(obj("Floor2")->activeSelf());
  EXPECT_FLOAT_EQ(hero().body.tr->position().x, 66);
  EXPECT_FLOAT_EQ(hero().body.tr->position().y, 19);
  EXPECT_FALSE(roomScr::isAuto);

  // Without gravity the hero stays where the jump put him, so a fall cannot disturb the camera's
  // goal.
  hero().body.rb->setGravityScale(0);
  const kf::Vec3 from = camera();
  // The glide covers the straight distance at 30 units a second; the checks fall 0.1 seconds
  // before and after its end.
  const float seconds = std::hypot(67 - from.x, roomCamera::kRoom5Y - from.y) / 30;
  runFor(seconds - 0.1f);
  EXPECT_FALSE(roomScr::isAuto);
  EXPECT_TRUE(obj("Floor1")->activeSelf());
  runFor(0.2f);
  EXPECT_NEAR(camera().x, 67, 1e-3f);
  EXPECT_NEAR(camera().y, roomCamera::kRoom5Y, 1e-3f);
  EXPECT_TRUE(roomScr::isAuto);
  EXPECT_FALSE(obj("Floor1")->activeSelf());
}

TEST_F(roomScrTest, Plus6OpensTheRoomsToTheLeft) {
  open(5);
  director().plus(6);
  EXPECT_EQ(roomScr::progress, 6);
  EXPECT_EQ(engine.prefs.getInt("progress", 0), 6);
  EXPECT_TRUE(obj("Floor1")->activeSelf());
  // Unlike the jump to 15, this one leaves isAuto on at once.
  EXPECT_TRUE(roomScr::isAuto);
}

TEST_F(roomScrTest, DidProgressHandsOverToTheNextChapterObject) {
  open(2);
  ASSERT_TRUE(obj("Part2")->activeSelf());
  director().didProgress();
  EXPECT_FALSE(obj("Part2")->activeSelf());
  EXPECT_TRUE(obj("Part3")->activeSelf());
  EXPECT_EQ(engine.prefs.getInt("progress", 0), 3);
}

TEST_F(roomScrTest, StartLevelOverridesTheStoredChapterWithoutStoringIt) {
  engine.prefs.setInt("progress", 9);
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "D", "components": [{"type": "roomScr", "startLevel": 4}]}]})"));
  frame();
  EXPECT_EQ(roomScr::progress, 4);
  EXPECT_EQ(engine.prefs.getInt("progress", 0), 9);
}

TEST_F(roomScrTest, StoneSoundIsNotRestartedButTheBoomIs) {
  open(36);
  auto* stone = obj("Stone")->get<kf::AudioSource>();
  auto* boom = obj("Boom")->get<kf::AudioSource>();
  director().playSound(9);
  runFor(0.1f);
  director().playSound(9);

  // This ends 0.05 seconds after the first call's sound runs out, while a sound restarted by the
  // second call, 0.1 seconds later, would still have 0.05 to go. The boom below is timed the same
  // way and must still be playing.
  runFor(stone->length() - 0.05f);
  EXPECT_FALSE(stone->isPlaying()) << "a second call must not have restarted it";

  director().playSound(1);
  runFor(0.1f);
  director().playSound(1);
  runFor(boom->length() - 0.05f);
  EXPECT_TRUE(boom->isPlaying());

  MyConst::sound = 0;
  director().playSound(9);
  EXPECT_FALSE(stone->isPlaying());
}

TEST_F(roomScrTest, EscapeGoesBackToTheMenu) {
  open(3);
  engine.input.push({kf::InputEvent::Kind::KeyDown, 0, {}, "escape"});
  frame();
  EXPECT_EQ(engine.sceneIndex(), 0);
}

}  // namespace
