// What level mode does with scenes that lack what it looks for: a level without its "_Scriptor",
// the bonus world whose "_Scriptor" is no level director, a director looked up while its scene is
// going away; and what the content check says of such scenes.
#include <algorithm>

#include "LevelFixture.h"
#include "engine/physics/Physics.h"
#include "levels/levelButtons.h"
#include "levels/levelCheck.h"

namespace {

// Looks the director up from its destroy hook, as level 5's watcher does when its scene is left.
class unloadLookup : public kf::Behaviour {
 public:
  // Static, because the watcher dies with its scene and the test reads the count afterwards.
  static inline int calls = 0;
  static inline int sawPass = 0;
  void onDestroy() override {
    ++calls;
    // Reading isPass goes through the pointer that find returned, so a stale director would be
    // touched here and not merely compared with null.
    if (worldScr* w = worldScr::find()) sawPass += w->isPass;
  }
};
KF_REGISTER(unloadLookup) {}

}  // namespace

class levelGuardsTest : public LevelFixture {};

TEST_F(levelGuardsTest, ALevelWithoutItsDirectorPlaysOnWithoutOne) {
  engine.build.scenes[3] = "noScriptor.json";
  open();
  // The pad normally goes through the director to the hero. Here these calls, like the help ones
  // below, must simply return.
  ui().dRight();
  ui().dUp();
  ui().clkHelp();
  ui().clkHelpOk();
  steps(40);  // the hero stands in the girl: her fade ends with no director to tell
  EXPECT_TRUE(girl().isEnd);
  levelButtons* press = at<levelButtons>("Press");
  // A press and release on the same sprite still acts without a director: the object "Gone" is
  // switched off.
  press->onPointerDown({});
  press->onPointerUp({});
  EXPECT_FALSE(obj("Gone")->activeSelf());
  ui().clkRestart();
  frame();
  EXPECT_EQ(engine.sceneIndex(), 3);
}

TEST_F(levelGuardsTest, TheLevelClickInTheBonusWorldFindsNoLevelDirectorAndSkipsIt) {
  engine.build.scenes[13] = "bonus.json";
  open(13);
  levelButtons* press = at<levelButtons>("Press");
  press->onPointerDown({});
  press->onPointerUp({});
  EXPECT_FALSE(obj("Gone")->activeSelf());
  ui().clkKeyboard();
  ui().clkPause();
  // Pause has set the time scale to 0, so the scale of 1 expected below shows that a restart gives
  // time back here too.
  ui().clkRestart();
  frame();
  EXPECT_EQ(engine.sceneIndex(), 13);
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(levelGuardsTest, ASpriteButtonActsOnlyForAPressThatStayedOnIt) {
  engine.build.scenes[3] = "noScriptor.json";
  open();
  levelButtons* press = at<levelButtons>("Press");
  kf::SpriteRenderer* sr = at<kf::SpriteRenderer>("Press");
  press->onPointerDown({});
  EXPECT_EQ(sr->color, press->clr);
  // Leaving the sprite puts its colour back to white and cancels the press, so the release that
  // follows finds nothing to act on and "Gone" stays active.
  press->onPointerExit({});
  EXPECT_EQ(sr->color, kf::Color(1, 1, 1, 1));
  press->onPointerUp({});
  EXPECT_TRUE(obj("Gone")->activeSelf());
}

TEST_F(levelGuardsTest, ADirectorLookedUpWhileTheSceneGoesAwayIsNeverADeadOne) {
  open();
  kf::Object* watcher = engine.createObject("Watcher");
  watcher->add<unloadLookup>();
  director().isPass = true;
  // The count is shared by every instance, so it starts from 0 here; exactly 1 afterwards means
  // the hook ran once, as the old scene went.
  unloadLookup::calls = 0;
  engine.loadScene(4);
  frame();
  EXPECT_EQ(engine.sceneIndex(), 4);
  EXPECT_EQ(unloadLookup::calls, 1);
}

TEST_F(levelGuardsTest, TheContentCheckNamesALevelWithoutItsDirectorAndButtonsThatNameNoLevel) {
  // Replaces the fixture's scene list with slots 0 to 13, so the error total below depends on the
  // files named here.
  engine.build.scenes.assign(14, "");
  engine.build.scenes[0] = "badLevel.json";
  engine.build.scenes[3] = "badLevel.json";
  engine.build.scenes[4] = "bareCover.json";  // a level scene with its director
  engine.sceneCheck = checkLevelScene;
  std::vector<std::string> errors = engine.checkContent();
  // Compares whole lines, so a changed word gives 0 and a repeated report gives 2.
  auto has = [&](const std::string& line) {
    return std::count(errors.begin(), errors.end(), line);
  };
  const std::string noDirector =
      "badLevel.json: _Scriptor: worldScr: a level scene needs a root object \"_Scriptor\" "
      "carrying the level director (scene 3, level 1)";
  EXPECT_EQ(has(noDirector), 1);  // not for scene 0, which is no level
  // The same file fills slots 0 and 3, and buttons are checked in both, so each button error comes
  // twice.
  EXPECT_EQ(has("badLevel.json: Page/Twelve: levelButton.id: 12 is no level (1 to 9) nor the "
                "bonus world (11)"),
            2);
  EXPECT_EQ(has("badLevel.json: Page/Ten: levelButton.id: 10 is no level (1 to 9) nor the bonus "
                "world (11)"),
            2);
  EXPECT_EQ(has("badLevel.json: Page/Word: levelButton.id: 0 takes the level from the caption of "
                "the first child, and \"x\" is not a level from 1 to 9"),
            2);
  // One missing director plus three button errors in two scenes: 1 + 3 * 2 = 7. The scene in slot
  // 4 adds none.
  EXPECT_EQ(errors.size(), 7u) << ::testing::PrintToString(errors);
}

TEST_F(levelGuardsTest, TheContentCheckNamesEachLevelPropThatLacksWhatItWorksWith) {
  engine.build.scenes.assign(14, "");
  engine.build.scenes[3] = "badProps.json";
  // A scene of its own, because the right answer is sought per scene and badProps.json already has
  // one in RightOfNothing.
  engine.build.scenes[4] = "noRightAnswer.json";
  engine.sceneCheck = checkLevelScene;
  std::vector<std::string> errors = engine.checkContent();
  const std::string f = "badProps.json: ";
  // Each line starts with its file and the object at fault. The limits show in the numbers: 20 x
  // 20 = 400 tiles is over 256, and 3 x 0 makes none.
  const std::vector<std::string> expected = {
      f + "ShortVects: lagAnimButton.vects: 1 positions for 3 times; each entry needs one unless "
          "notMove is set",
      f + "NoTimes: lagAnimButton.times: no timetable",
      f + "NoBlinker: lagAnimButton.go: no object to show and hide",
      f + "Flower4: touchLevel5.id: 4 is no flower of the level (1 to 3)",
      f + "FlowerNoId: touchLevel5.id: 0 is no flower of the level (1 to 3)",
      f + "HugeCanvas: platno.w: 20 x 20 = 400 tiles, more than the 256 one frame makes",
      f + "EmptyCanvas: platno.w: 3 x 0 makes no tiles; both sides must be 1 or more",
      f + "NoTile: platno.go: the canvas has no tile",
      f + "BareTile: platno.go: the tile Plain has no platnoStuff, so nothing wipes it",
      f + "StillFade: goInvis.speed: alpha a physics step must be above 0 and at most 1",
      f + "PoseNothing: animLag.go: nothing to pose",
      f + "RightOfNothing: touchThisLevel.go: the right answer reveals nothing",
      f + "SolidZone: levelShape: the zone needs a trigger collider for the hero to enter",
      "noRightAnswer.json: Sign/Q: touchThisLevel.isThis: none of the 2 pressable sprites of the "
      "scene is the right answer",
  };
  for (const std::string& line : expected)
    EXPECT_EQ(std::count(errors.begin(), errors.end(), line), 1) << line;
  // With each expected line found exactly once, an equal total leaves no room for an unexpected
  // error. The order of the errors is not checked.
  EXPECT_EQ(errors.size(), expected.size()) << ::testing::PrintToString(errors);
}
