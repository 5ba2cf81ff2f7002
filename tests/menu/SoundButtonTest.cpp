// The sound and music toggles: their picture, what a switch stores, clicks and starts or stops.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "menu/MenuFixture.h"
#include "menu/SoundButton.h"

namespace {

using SoundButtonTest = MenuFixture;

// Finds a toggle, clicks it, and compares its picture, its own state l, the static setting, the
// stored preference and the sources that play. In the menu the toggles sit on the options page,
// which must be shown before they are used. The later tests load other scenes, where the toggles
// stand in the scene itself and find their music and click sound there.
SoundButton* toggle(MenuScr* m, const char* name) {
  m->options->setActive(true);
  return m->options->find(name)->get<SoundButton>();
}
std::string picture(const SoundButton* b) { return b->object->get<kf::UiImage>()->sprite.path; }

TEST_F(SoundButtonTest, ThePictureFollowsTheSettingWhenShown) {
  struct Case {
    const char* name;
    int sound, music;
    const char* picture;
    int l;
  };
  // The other setting always holds the opposite value, so a toggle that read the wrong one would
  // show the wrong picture.
  const Case cases[] = {{"Sound", 0, 1, "sound_off", 0},
                        {"Sound", 1, 0, "sound_on", 1},
                        {"Music", 1, 0, "music_off", 0},
                        {"Music", 0, 1, "music_on", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.picture);
    MyConst::sound = c.sound;
    MyConst::music = c.music;
    SoundButton* b = toggle(loadMenu(), c.name);
    EXPECT_EQ(picture(b), c.picture);
    EXPECT_EQ(b->l, c.l);
  }
}

TEST_F(SoundButtonTest, SwitchingOffClicksAndStoresZeroSwitchingOnIsSilentAndStoresOne) {
  for (const char* name : {"Sound", "Music"}) {
    SCOPED_TRACE(name);
    const std::string key = name == std::string("Sound") ? "sound" : "music";
    // A reference to the static setting lets the same checks run for both toggles.
    int& setting = key == "sound" ? MyConst::sound : MyConst::music;
    MenuScr* m = loadMenu();
    SoundButton* b = toggle(m, name);

    b->click();
    EXPECT_TRUE(m->UIclick->isPlaying());
    EXPECT_EQ(setting, 0);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(pref(key.c_str(), 1), 0);
    EXPECT_EQ(b->l, 0);
    EXPECT_EQ(picture(b), key + "_off");

    // The click from switching off may still be sounding, and would be taken for one made by
    // switching on.
    m->UIclick->stop();
    b->click();
    EXPECT_FALSE(m->UIclick->isPlaying());
    EXPECT_EQ(setting, 1);
    EXPECT_EQ(pref(key.c_str(), 0), 1);
    EXPECT_EQ(picture(b), key + "_on");
  }
}

TEST_F(SoundButtonTest, TheSoundToggleClicksAsItGoesOffEvenWithSoundAlreadyOff) {
  MenuScr* m = loadMenu();
  SoundButton* b = toggle(m, "Sound");
  // The setting changes behind the toggle's back. The click goes by l, so it still counts as
  // switching off and still sounds.
  MyConst::sound = 0;  // l still says on
  b->click();
  EXPECT_TRUE(m->UIclick->isPlaying());
}

TEST_F(SoundButtonTest, TheMusicToggleStopsAndStartsTheMenuMusic) {
  MenuScr* m = loadMenu();
  SoundButton* b = toggle(m, "Music");
  ASSERT_TRUE(m->mmusic->isPlaying());
  b->click();
  EXPECT_FALSE(m->mmusic->isPlaying());
  b->click();
  EXPECT_TRUE(m->mmusic->isPlaying());

  // The sound toggle leaves the music alone.
  toggle(m, "Sound")->click();
  EXPECT_TRUE(m->mmusic->isPlaying());
}

TEST_F(SoundButtonTest, InTheStoryTheMusicToggleDrivesTheDirectorsMusic) {
  engine.build.scenes[1] = "story.json";
  ASSERT_TRUE(engine.loadSceneNow(1));
  frame();
  // The two names differ only in case: "music" is the source that plays, "Music" the toggle that
  // drives it.
  kf::AudioSource* music = engine.find("music")->get<kf::AudioSource>();
  auto* toggle = engine.find("Music")->get<SoundButton>();
  ASSERT_TRUE(music->isPlaying());
  toggle->click();
  EXPECT_FALSE(music->isPlaying());
  toggle->click();
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundButtonTest, ElsewhereTheClickIsFoundByNameAndAMissingDirectorIsSkipped) {
  for (int scene : {1, 5, 13}) {
    SCOPED_TRACE(scene);
    engine.build.scenes[scene] = "toggles.json";
    ASSERT_TRUE(engine.loadSceneNow(scene));
    frame();
    auto* music = engine.find("Music")->get<SoundButton>();
    // Stops here when the click sound was not found, since the next lines go through the pointer.
    ASSERT_NE(music->sClick, nullptr);
    EXPECT_EQ(music->sClick->object->name, "buttonUI (1)");

    music->click();
    EXPECT_TRUE(music->sClick->isPlaying());
    EXPECT_EQ(pref("music", 1), 0);
    EXPECT_EQ(music->object->get<kf::SpriteRenderer>()->sprite.path, "music_off");
    // Switching on again leaves the setting at 1, so the first click in the next scene is once
    // more a switch off.
    music->click();
    EXPECT_EQ(pref("music", 0), 1);
  }
}

}  // namespace
