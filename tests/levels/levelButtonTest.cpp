// The menu's level-select buttons: open exactly up to the stored level, by their id or their
// caption; the bonus world's button left as the scene set it; a number that names no level never
// opens anything.
#include "LevelFixture.h"
#include "engine/ui/Ui.h"
#include "levels/levelButton.h"

class levelButtonTest : public LevelFixture {
 protected:
  bool open(const char* name) { return at<kf::Button>(std::string("Page/") + name)->interactable; }
  bool locked(const char* name) { return obj(std::string("Page/") + name + "/Lock")->activeSelf(); }
};

TEST_F(levelButtonTest, AButtonIsOpenExactlyWhenItsLevelIsAndShowsItsLockOtherwise) {
  engine.build.scenes[0] = "buttons.json";
  struct Case {
    int stored;  // 0: never written
    bool one, three, nine;
  } cases[] = {{0, true, false, false}, {3, true, true, false}, {9, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine.prefs.remove("level");
    if (c.stored) engine.prefs.setInt("level", c.stored);
    LevelFixture::open(0);
    EXPECT_EQ(open("One"), c.one);
    EXPECT_EQ(open("Three"), c.three);
    EXPECT_EQ(open("Nine"), c.nine);
    EXPECT_EQ(locked("One"), !c.one);
    EXPECT_EQ(locked("Three"), !c.three);
    EXPECT_EQ(locked("Nine"), !c.nine);
    EXPECT_FALSE(open("Bonus"));  // as the scene gave it
    EXPECT_FALSE(open("Word"));   // "x" is no level
    EXPECT_TRUE(locked("Word"));
  }
}

TEST_F(levelButtonTest, AButtonTakesItsIdFromItsCaptionAndChecksAgainWhenShown) {
  engine.build.scenes[0] = "buttons.json";
  LevelFixture::open(0);
  EXPECT_EQ(at<levelButton>("Page/Three")->id, 3);
  EXPECT_EQ(at<levelButton>("Page/Nine")->id, 9);  // its own id wins over the caption
  EXPECT_FALSE(open("Three"));
  engine.prefs.setInt("level", 4);
  obj("Page")->setActive(false);
  obj("Page")->setActive(true);
  EXPECT_TRUE(open("Three"));
}

TEST_F(levelButtonTest, APressStartsItsSceneAndOneThatNamesNoLevelDoesNothing) {
  engine.build.scenes[0] = "buttons.json";
  struct Case {
    const char* name;
    int scene;
  } cases[] = {{"Three", 5}, {"Bonus", 13}, {"Word", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelFixture::open(0);
    at<levelButton>(std::string("Page/") + c.name)->clkLevel();
    frame();
    EXPECT_EQ(engine.sceneIndex(), c.scene);
  }
}

TEST_F(levelButtonTest, CaptionsAreReadAsPlainNumbersOnly) {
  struct Case {
    const char* text;
    int n;
  } cases[] = {{"7", 7}, {"12", 12}, {"", 0}, {"x", 0}, {"3 ", 0}, {"-2", 0}, {"99999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(levelButton::captionNumber(c.text), c.n) << c.text;
}
