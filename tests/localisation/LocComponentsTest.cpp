// When each localised component reads the table, and when it leaves its object alone.
#include <gtest/gtest.h>

#include "behaviours/buttonAnim.h"
#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocButton.h"
#include "localisation/LocButton2.h"
#include "localisation/LocScr.h"
#include "tests/core/GameFixture.h"

namespace {

class LocComponentsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MyConst::lang = 1;
    LocScr::setLaguage(1);
  }
  void load(const char* json) { ASSERT_TRUE(engine.loadSceneFromJson(json)); }
  void reshow(const char* name) {
    kf::Object* o = engine.find(name);
    ASSERT_NE(o, nullptr) << name;
    o->setActive(false);
    o->setActive(true);
  }
  void switchTo(int lang) {
    MyConst::lang = lang;
    LocScr::setLaguage(lang);
  }
  std::string uiText(const char* name) { return engine.find(name)->get<kf::UiText>()->text; }
};

// Once carries UITextLoc and Always carries LocUItext, both with id 5. Loaded in Russian, the
// first leaves the designed text alone, while the second writes the entry even though the language
// is the designed one.
TEST_F(LocComponentsTest, UiTextsDesignedInRussianReadTheTableOnlyWhenTheLanguageDiffers) {
  load(R"({"objects": [
    {"name": "Once", "components": [{"type": "UiText", "text": "designed"},
                                    {"type": "UITextLoc", "id": 5}]},
    {"name": "Always", "components": [{"type": "UiText", "text": "designed"},
                                      {"type": "LocUItext", "id": 5}]}]})");
  EXPECT_EQ(uiText("Once"), "designed");
  EXPECT_EQ(uiText("Always"), "ПОПРОБУЙ ЕЩЕ");

  switchTo(0);
  EXPECT_EQ(uiText("Always"), "ПОПРОБУЙ ЕЩЕ");  // nothing follows a switch until shown again
  reshow("Once");
  reshow("Always");
  EXPECT_EQ(uiText("Once"), "TRY AGAIN");
  EXPECT_EQ(uiText("Always"), "TRY AGAIN");

  // Back in Russian, an edited text shows who re-reads and who skips.
  switchTo(1);
  // Once was last shown in English, so it has to be shown in Russian before its text is edited.
  // Otherwise the next reshow would still see a change of language and write over "edited".
  reshow("Once");
  engine.find("Once")->get<kf::UiText>()->text = "edited";
  engine.find("Always")->get<kf::UiText>()->text = "edited";
  reshow("Once");
  reshow("Always");
  EXPECT_EQ(uiText("Once"), "edited");
  EXPECT_EQ(uiText("Always"), "ПОПРОБУЙ ЕЩЕ");
}

// The counterpart of the test above: the first showing is already in a language other than the
// designed one, so the table is read during the load, with no frame run.
TEST_F(LocComponentsTest, AUiTextLocShownFirstInEnglishReadsTheTable) {
  switchTo(0);
  load(R"({"objects": [{"name": "T", "components": [
    {"type": "UiText", "text": "designed"}, {"type": "UITextLoc", "id": 64}]}]})");
  EXPECT_EQ(uiText("T"), "Find happy ending of the story first");
}

// Ids 85 and 89 have no text in either language, and the table gives an empty string for them. The
// components must write that emptiness over "designed" and not take it as a reason to keep the old
// text.
TEST_F(LocComponentsTest, AnEmptyEntryShowsNothing) {
  load(R"({"objects": [
    {"name": "Ui", "components": [{"type": "UiText", "text": "designed"},
                                  {"type": "LocUItext", "id": 85}]},
    {"name": "World", "components": [{"type": "TextMesh", "text": "designed"},
                                     {"type": "LocText", "id": 89}]}]})");
  // The world text needs this frame, because LocText acts only when a frame runs. The UI text is
  // already blank after the load.
  frame();
  EXPECT_EQ(uiText("Ui"), "");
  EXPECT_EQ(engine.find("World")->get<kf::TextMesh>()->text, "");
}

// Id -1 means no entry, so Kept holds on to its text, yet the rest is still applied: font size 90
// becomes 40, character size 0.5 becomes 0.2 and layer 12 becomes the sorting order. Read names no
// layer and ends up with 8.
TEST_F(LocComponentsTest, WorldTextsActOnceBeforeTheirFirstFrame) {
  load(R"({"objects": [
    {"name": "Kept", "components": [
      {"type": "TextMesh", "text": "designed", "fontSize": 90, "characterSize": 0.5,
       "color": [1, 0, 0, 1], "sortingOrder": 2},
      {"type": "LocText", "id": -1, "layer": 12, "isMyText": true}]},
    {"name": "Read", "components": [{"type": "TextMesh", "text": "designed"},
                                    {"type": "LocText", "id": 0}]}]})");
  const kf::TextMesh* kept = engine.find("Kept")->get<kf::TextMesh>();
  const kf::TextMesh* read = engine.find("Read")->get<kf::TextMesh>();
  EXPECT_EQ(read->text, "designed");
  frame();
  EXPECT_EQ(kept->text, "designed");
  EXPECT_EQ(kept->sortingOrder, 12);
  EXPECT_EQ(kept->fontSize, 40);
  EXPECT_FLOAT_EQ(kept->characterSize, 0.2f);
  EXPECT_EQ(kept->color, (kf::Color{1, 0, 0, 1}));  // no story director here to colour it
  EXPECT_EQ(read->text, "НАЧНЕМ");
  EXPECT_EQ(read->sortingOrder, 8);

  // Unlike the UI components, LocText does not read again when shown again, so the Russian word
  // stays although the table is English by now.
  switchTo(0);
  reshow("Read");
  frame();
  EXPECT_EQ(read->text, "НАЧНЕМ");
}

// Loaded in English, the button keeps its designed sprite and does not take "art/en.svg". A sprite
// is written only when the language differs from the one the button last saw.
TEST_F(LocComponentsTest, PictureButtonsSwapOnlyWhenTheLanguageChanged) {
  switchTo(0);
  load(R"({"objects": [{"name": "B", "components": [
    {"type": "UiImage", "sprite": "art/designed.svg"},
    {"type": "LocButton2", "rus": "art/ru.svg", "eng": "art/en.svg"}]}]})");
  kf::UiImage* img = engine.find("B")->get<kf::UiImage>();
  LocButton2* loc = engine.find("B")->get<LocButton2>();
  EXPECT_EQ(img->sprite.path, "art/designed.svg");

  switchTo(1);
  loc->refresh();
  EXPECT_EQ(img->sprite.path, "art/ru.svg");
  // A path found in neither language list shows whether anything writes: both refresh and a reshow
  // must leave it, as the language is still Russian.
  img->sprite.path = "art/edited.svg";
  loc->refresh();
  reshow("B");
  EXPECT_EQ(img->sprite.path, "art/edited.svg");

  switchTo(0);
  reshow("B");
  EXPECT_EQ(img->sprite.path, "art/en.svg");
}

// The lists differ in length on purpose. The load in Russian must replace the whole list, two
// designed frames becoming one, and the switch to English must bring two back.
TEST_F(LocComponentsTest, AnimatedButtonsGetTheWordFramesOfTheLanguage) {
  load(R"({"objects": [{"name": "B", "components": [
    {"type": "UiImage"},
    {"type": "buttonAnim", "text": ["art/en1.svg", "art/en2.svg"]},
    {"type": "LocButton", "rus": ["art/ru1.svg"], "eng": ["art/en1.svg", "art/en2.svg"]}]}]})");
  buttonAnim* anim = engine.find("B")->get<buttonAnim>();
  ASSERT_EQ(anim->text.size(), 1u);
  EXPECT_EQ(anim->text[0].path, "art/ru1.svg");

  // With the list emptied, even writing the same Russian frame again would be noticed.
  anim->text.clear();
  reshow("B");
  EXPECT_TRUE(anim->text.empty());  // already Russian: left alone

  switchTo(0);
  reshow("B");
  EXPECT_EQ(anim->text.size(), 2u);
}

// Ids 1 to 4 take the Russian places v1 to v4 of LocScr. The ids next to that range, 0 and 5, and
// the negative one leave the object at its designed (1, 1, 1).
TEST_F(LocComponentsTest, PositionsFollowTheLanguageForIdsOneToFour) {
  struct Case {
    int id;
    kf::Vec3 want;
  };
  const Case cases[] = {{0, {1, 1, 1}},      {1, {94, 3, 0}}, {2, {97, 3, 0}}, {3, {98, 2, 0}},
                        {4, {100.5f, 2, 0}}, {5, {1, 1, 1}},  {-1, {1, 1, 1}}};
  for (const Case& c : cases) {
    const std::string json = R"({"objects": [{"name": "P", "position": [1, 1, 1],
      "components": [{"type": "positionLoc", "id": )" +
                             std::to_string(c.id) + "}]}]}";
    // Every case loads its own scene, and the position is checked with no frame run, so it has to
    // be set during the load.
    ASSERT_TRUE(engine.loadSceneFromJson(json));
    EXPECT_EQ(engine.find("P")->localPosition(), c.want) << "id " << c.id;
  }
}

}  // namespace
