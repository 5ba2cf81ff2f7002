// A new language is a po file and its code: this binary is built with the fixture
// tests/fixtures/po/eo.po as the game's third language, as the build makes every translation.
#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "localisation/LocScr.h"
#include "localisation/TextData.h"
#include "menu/MenuScr.h"

namespace {

TEST(AThirdLanguage, JoinsTheTableAfterTheOthersAndKeepsEnglishWhereItSaysNothing) {
  ASSERT_EQ(kf::languageCount(), 3);
  EXPECT_EQ(kf::languageIndex("en"), 0);
  EXPECT_EQ(kf::languageIndex("ru"), 1);
  EXPECT_EQ(kf::languageIndex("eo"), 2);
  EXPECT_EQ(kf::languageIndex("xx"), -1);
  EXPECT_STREQ(kf::languageCode(2), "eo");
  const kf::LanguageTexts& eo = kf::languageTexts(2);
  EXPECT_STREQ(eo.text[0], "KOMENCU");
  EXPECT_STREQ(eo.help[41], "Nur alproksimiĝu");
  EXPECT_STREQ(eo.desktopF1, "F1: ĉiuj telefonaj gestoj ĉe ĉi tiu komputilo");
  EXPECT_STREQ(eo.text[2], kf::englishTexts().text[2]) << "untranslated: the English text";
  EXPECT_EQ(eo.startPos.x, kf::englishTexts().startPos.x) << "no places of its own: English's";
  EXPECT_STREQ(kf::russianTexts().text[0], "НАЧНЕМ");
}

// A machine whose language is Esperanto opens the game in it: the story's caption reads in the
// fixture's words, and the menu's language button goes round all three.
TEST(AThirdLanguage, IsChosenFromTheSystemAndShownInTheStory) {
  kf::Engine engine;
  engine.loadBuildList(KF_CONTENT_DIR);
  engine.audio.setContentDir(KF_CONTENT_DIR);
  resetGameState();
  engine.device.setSystemLanguage("eo");
  ASSERT_TRUE(engine.loadSceneNow(0));
  engine.frame(1.0f / 60);
  EXPECT_EQ(MyConst::lang, 2);
  EXPECT_EQ(LocScr::getText(0), "KOMENCU");
  ASSERT_NE(MenuScr::instance, nullptr);
  for (int want : {0, 1, 2}) {
    MenuScr::instance->clkLang();
    EXPECT_EQ(MyConst::lang, want);
    EXPECT_EQ(engine.prefs.getInt("lang", -1), want);
  }

  ASSERT_TRUE(engine.loadSceneNow(1));
  for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60);
  bool shown = false;
  std::string seen;
  engine.forEachObject([&](kf::Object* o) {
    if (auto* t = o->get<kf::TextMesh>(); t && o->activeInHierarchy()) {
      shown = shown || t->text == "ĈIO ESTAS EN\nVIAJ MANOJ";
      seen += "[" + t->text + "] ";
    }
    return true;
  });
  EXPECT_TRUE(shown) << "the caption in the third language; shown: " << seen;
}

}  // namespace
