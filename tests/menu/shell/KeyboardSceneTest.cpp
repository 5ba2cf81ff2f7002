// The on-screen keyboard on a small board of its own: how keys are judged against the expected
// word (characters, not bytes), the slides, and a key held while the keyboard goes away.
#include <gtest/gtest.h>

#include <sstream>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "menu/shell/GameScr.h"
#include "menu/shell/KeyboardScene.h"
#include "tests/core/GameFixture.h"

namespace {

// Keys 0 to 8: C A T X К О Т, one without a label, Ж. The typed text shows on Typed.
const char* kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "GameScr"}]},
  {"name": "Typed", "active": false, "components": [{"type": "TextMesh"}]},
  {"name": "Keyboard", "components": [
    {"type": "Canvas"}, {"type": "RectTransform"},
    {"type": "KeyboardScene", "board": "Keyboard/Board", "text": "Typed", "speed": 15}], "children": [
    {"name": "Board", "position": [0, -40], "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1], "size": [900, 326]}],
     "children": [
      {"name": "K0", "children": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "C"}]}]},
      {"name": "K1", "children": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "A"}]}]},
      {"name": "K2", "children": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "T"}]}]},
      {"name": "K3", "children": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "X"}]}]},
      {"name": "K4", "children": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "К"}]}]},
      {"name": "K5", "children": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "О"}]}]},
      {"name": "K6", "children": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "Т"}]}]},
      {"name": "K7"},
      {"name": "K8", "children": [{"name": "L", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "Ж"}]}]}
    ]}
  ]}
]})";

class KeyboardSceneTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.platform().setScreenSize({1920, 1080});
    kf::log::setSink([this](kf::log::Level, const std::string& s) {
      if (s == "keyboard: the word is typed") ++signals;
    });
    ASSERT_TRUE(engine.loadSceneFromJson(kScene));
    kb = KeyboardScene::instance;
    ASSERT_NE(kb, nullptr);
    frame();
  }
  // "d3" presses key 3, "u" lifts a finger.
  void play(const std::string& keys) {
    std::istringstream in(keys);
    for (std::string w; in >> w;) {
      if (w == "u")
        kb->upButton();
      else
        kb->downButton(std::stoi(w.substr(1)));
    }
  }
  float boardY() const { return kb->board->localPosition().y; }

  KeyboardScene* kb = nullptr;
  int signals = 0;
};

TEST_F(KeyboardSceneTest, KeysAreJudgedCharacterByCharacter) {
  struct Case {
    const char* what;
    std::string word;
    std::string keys;
    std::string typed;
    // The first counts the right letters before the last one: 2 after "CA", and still 2 after
    // "CAT", when toches turns to 1 instead. With anyText it stays 0, since nothing is compared.
    int idinstr, toches, signals;
  };
  // In "d0 d3 u u d1 u" key 0 types C and key 3 is ignored; the first lift judges C, the second
  // finds nothing held, and key 1 adds A, which leaves "CA".
  const Case cases[] = {
      {"two right letters, then a wrong one: refused", "CAT", "d0 u d1 u d3 u", "CA", 2, 0, 0},
      {"the right third letter completes the word and signals once; later keys are ignored", "CAT",
       "d0 u d1 u d3 u d2 u d0 u d3 u", "CAT", 2, 1, 1},
      {"anyText takes every key and compares none", "anyText", "d3 u d0 u d8 u", "XCЖ", 0, 0, 0},
      {"no word: every release clears the text", "", "d0 u d1 u", "", 0, 0, 0},
      {"a key pressed while one is held is ignored; the first is judged once", "CAT",
       "d0 d3 u u d1 u", "CA", 2, 0, 0},
      {"the same, lifted in the other order", "CAT", "d0 d3 u u", "C", 1, 0, 0},
      {"ids past the end or below zero type nothing", "CAT", "d9 u d-1 u d1000000 u d0 u", "C", 1,
       0, 0},
      {"a key without a label types nothing", "CAT", "d7 u d0 u", "C", 1, 0, 0},
      {"Cyrillic keys: a wrong letter refused, the word done", "КОТ", "d4 u d5 u d8 u d6 u", "КОТ",
       2, 1, 1},
      {"Т and К share their first byte but are different letters", "КОТ", "d6 u", "", 0, 0, 0},
      {"a Latin C is not a Cyrillic С", "СОК", "d0 u", "", 0, 0, 0},
  };
  // Eight letters for nine keys: the one without a label adds nothing, so Ж stands at place 7
  // although its key is 8. A key's number is therefore not its place in this text.
  EXPECT_EQ(kb->textForTake, "CATXКОТЖ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One keyboard serves all the cases. After a finished word toches is 1 and further keys are
    // ignored, so without this reset the next case would type nothing.
    kb->refresh();
    // The counter belongs to the fixture, so the keyboard's own reset does not touch it.
    signals = 0;
    kb->nowText = c.word;
    play(c.keys);
    EXPECT_EQ(kb->typed, c.typed);
    EXPECT_EQ(kb->idinstr, c.idinstr);
    EXPECT_EQ(kb->toches, c.toches);
    EXPECT_EQ(signals, c.signals);
    EXPECT_EQ(kb->tm->text, c.typed) << "the typed text is shown";
  }
}

TEST_F(KeyboardSceneTest, SlidesUpAndDownAndComesBackUpFromHalfway) {
  EXPECT_FALSE(kb->object->activeSelf()) << "made hidden";
  EXPECT_TRUE(kb->object->keepAcrossLoads);
  kb->show();
  // startPos is read only after this frame; before it, the resting height has not been taken yet.
  frame();  // its first frame takes the resting place
  const float rest = kb->startPos;
  EXPECT_FLOAT_EQ(rest, -40);
  EXPECT_TRUE(engine.find("Typed") != nullptr);
  frames(30);
  EXPECT_TRUE(kb->isShow);
  EXPECT_FLOAT_EQ(boardY(), rest + KeyboardScene::kRise) << "set exactly at the top";
  EXPECT_FLOAT_EQ(kb->board->localPosition().x, 0);

  kb->hide();
  EXPECT_EQ(engine.find("Typed"), nullptr) << "hide takes the text away at once";
  // Half a second at 60 frames a second, enough for the whole slide; the checks then ask for the
  // exact end place, not one close to it.
  frames(30);
  EXPECT_FALSE(kb->isShow);
  EXPECT_FLOAT_EQ(boardY(), rest);
  EXPECT_FALSE(kb->object->activeSelf()) << "hidden once down";

  // Sent down halfway and called back up: the board comes up, it does not stand still.
  kb->changeView();
  frames(30);
  kb->changeView();
  // Five frames are too few to reach the bottom, so show is called while the board is still on its
  // way down.
  frames(5);
  kb->show();
  frames(30);
  EXPECT_TRUE(kb->isShow);
  EXPECT_FLOAT_EQ(boardY(), rest + KeyboardScene::kRise);
}

TEST_F(KeyboardSceneTest, AKeyHeldWhileTheKeyboardGoesAwayIsForgotten) {
  kb->nowText = "CAT";
  kb->show();
  frames(30);
  kb->downButton(0);
  // The letter shows before the lift has judged it, so there is something to take back when the
  // keyboard goes.
  ASSERT_EQ(kb->typed, "C");
  kb->hide();
  frames(30);  // down and hidden: the finger's lift never reaches the key
  ASSERT_FALSE(kb->object->activeSelf());
  EXPECT_EQ(kb->typed, "") << "the unjudged key is taken back";
  EXPECT_EQ(kb->toches, 0);
  kb->show();
  frames(30);
  // Were key 0 still counted as held, this new press would be ignored as a second finger; were the
  // old C still there, the text would not come out as "CA".
  play("d0 u d1 u");
  EXPECT_EQ(kb->typed, "CA") << "keys work again";
}

}  // namespace
