// The shell scenes of the game's content: the hero held at the left edge, the camera's screens,
// one pause scene however often Pause is pressed, and the one kept keyboard typing into each
// scene's own sign, never into a scene that has gone.
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "menu/shell/CameraScr.h"
#include "menu/shell/GameScr.h"
#include "menu/shell/KeyboardScene.h"
#include "menu/shell/PauseLayerScr.h"
#include "menu/shell/keyboardSign.h"
#include "story/PlayerScr.h"
#include "tests/core/GameFixture.h"

namespace {

class ShellScenesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    open("shell");
  }
  void open(const char* name) {
    ASSERT_TRUE(engine.loadSceneNow(name));
    frames(2);
    ASSERT_NE(GameScr::instance, nullptr);
  }
  int keyboards() const {
    int n = 0;
    for (kf::Object* o : engine.allObjects()) n += o->get<KeyboardScene>() != nullptr;
    return n;
  }
  kf::Object* hero() { return PlayerScr::instance->object; }
  // The text the scene's sign has the keyboard type into.
  kf::Object* signTyped() const {
    auto* sign = engine.findComponent<keyboardSign>();
    return sign ? sign->typed : nullptr;
  }
};

TEST(CameraScrScreens, TruncateTowardZeroTwice) {
  struct Case {
    float x;
    int screen;
  };
  // Screen 0 runs from above -24 to below 8, twice as wide as the others.
  const Case cases[] = {{0, 0},
                        {7.99f, 0},
                        {8, 1},
                        {23.99f, 1},
                        {24, 2},
                        {-23.99f, 0},
                        {-24, -1},
                        {-39.9f, -1},
                        {-40, -2},
                        {1e12f, 1 << 30},
                        {-1e12f, -(1 << 30)}};
  for (const Case& c : cases) EXPECT_EQ(CameraScr::screenOf(c.x), c.screen) << c.x;
}

TEST_F(ShellScenesTest, TheHeroCannotWalkOffTheLeftEdge) {
  struct Case {
    bool canGoBack;
    float x, after;
  };
  const Case cases[] = {{false, -9, -7.5f}, {false, -7.5f, -7.5f}, {true, -9, -9}, {false, -7, -7}};
  for (const Case& c : cases) {
    GameScr::instance->canGoBack = c.canGoBack;
    hero()->setPosition({c.x, 3, 0});
    frame();
    EXPECT_FLOAT_EQ(hero()->position().x, c.after) << c.x << " canGoBack " << c.canGoBack;
    EXPECT_GT(hero()->position().y, 2.5f) << "only x is held";
  }
}

TEST_F(ShellScenesTest, TheCameraStepsToTheHerosScreen) {
  kf::Object* cam = engine.find("ShellCamera");
  hero()->setPosition({20, 0, 0});
  frame();
  EXPECT_EQ(cam->position(), kf::Vec3(16, 0, -10));
  cam->setPosition({3, 3, -10});
  frame();
  EXPECT_EQ(cam->position(), kf::Vec3(3, 3, -10)) << "placed only when the screen changes";
  hero()->setPosition({33, 0, 0});
  frame();
  EXPECT_EQ(cam->position(), kf::Vec3(32, 0, -10));
}

TEST_F(ShellScenesTest, PauseOpensOneSceneOnTopAndGivesTimeBack) {
  kf::Object* heroBefore = hero();
  GameScr::instance->clkPause();
  GameScr::instance->clkPause();  // twice in one frame
  frame();
  ASSERT_EQ(engine.scenes().size(), 2u);
  GameScr::instance->clkPause();  // and again while it is open
  frame();
  EXPECT_EQ(engine.scenes().size(), 2u);
  EXPECT_EQ(engine.time.timeScale, 0);
  const kf::Vec3 at = hero()->position();
  frames(30);
  EXPECT_EQ(hero()->position(), at) << "the world stands still under it";

  PauseLayerScr::instance->clkResume();
  PauseLayerScr::instance->clkResume();  // two fingers on Continue
  frame();
  EXPECT_EQ(engine.scenes().size(), 1u);
  EXPECT_EQ(engine.time.timeScale, 1);
  EXPECT_EQ(hero(), heroBefore) << "the scene below is the same one";

  // Its menu button leaves the shell; time runs again there too.
  GameScr::instance->clkPause();
  frame();
  ASSERT_NE(PauseLayerScr::instance, nullptr);
  engine.build.scenes[0] = "scenes/shellEnd.json";  // a light stand-in for the menu
  PauseLayerScr::instance->clkMenu();
  frame();
  EXPECT_EQ(engine.scenes().size(), 1u);
  EXPECT_EQ(engine.sceneIndex(), 0);
  EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(ShellScenesTest, TheKeptKeyboardTypesIntoEachScenesOwnSign) {
  KeyboardScene* kb = KeyboardScene::instance;
  ASSERT_NE(kb, nullptr);
  EXPECT_EQ(keyboards(), 1);
  EXPECT_EQ(kb->text, signTyped());
  EXPECT_EQ(kb->nowText, "CAT");
  kb->show();
  frames(30);
  kb->downButton(21);  // C
  kb->upButton();
  ASSERT_EQ(kb->typed, "C");

  // Left with the keyboard up: the next scene finds it put away, empty, typing into its own sign.
  open("shellEnd");
  EXPECT_EQ(KeyboardScene::instance, kb);
  EXPECT_EQ(keyboards(), 1);
  EXPECT_FALSE(kb->object->activeSelf());
  EXPECT_FALSE(kb->isShow);
  EXPECT_EQ(kb->typed, "");
  EXPECT_EQ(kb->nowText, "HOME");
  ASSERT_NE(kb->text, nullptr);
  EXPECT_EQ(kb->text->scene(), engine.activeScene());
  kb->show();
  frames(30);
  EXPECT_FLOAT_EQ(kb->nowBoard->localPosition().y, kb->startPos + KeyboardScene::kRise);
  for (int id : {15, 8, 25, 2}) {  // H O M E
    kb->downButton(id);
    kb->upButton();
  }
  frame();
  EXPECT_EQ(kb->tm->text, "HOME");
  EXPECT_EQ(engine.find("Gate"), nullptr) << "the word took the gate away";

  // A scene without the shell: the keyboard holds nothing of the scenes gone, and types on.
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [{"name": "Elsewhere"}]})"));
  frames(2);
  EXPECT_EQ(kb->text, nullptr);
  EXPECT_EQ(kb->tm, nullptr);
  kb->nowText = "anyText";
  kb->show();
  kb->downButton(0);
  kb->upButton();
  EXPECT_EQ(kb->typed, "Q");

  open("shell");
  EXPECT_EQ(keyboards(), 1) << "the shell scenes make the keyboard once";
  EXPECT_EQ(KeyboardScene::instance, kb);
  EXPECT_EQ(kb->text, signTyped());
}

TEST_F(ShellScenesTest, TheRussianKeysComeUpWhenTheGameSpeaksRussian) {
  KeyboardScene* kb = KeyboardScene::instance;
  kb->show();
  frames(30);
  EXPECT_EQ(kb->nowBoard, kb->board);
  kb->hide();
  frames(30);
  MyConst::lang = 1;  // the menu's language button, between two shell scenes
  open("shellEnd");
  kb->show();
  frames(30);
  EXPECT_EQ(kb->nowBoard, kb->boardRus);
  EXPECT_FALSE(kb->board->activeSelf());
  EXPECT_EQ(kb->textForTake, "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ");
  EXPECT_EQ(kb->nowText, "ДОМ");
  for (int id : {20, 18, 26}) {  // Д О М
    kb->downButton(id);
    kb->upButton();
  }
  EXPECT_TRUE(kb->wordTyped());
}

}  // namespace
