// The help texts that name a phone's gesture get the desktop's way below them, in both languages,
// only on a desktop, and the whole fits the help windows as the scenes lay them out, measured with
// the game's own font.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "localisation/LocScr.h"
#include "localisation/TextData.h"

namespace {

using nlohmann::json;

// What makes a help text name a gesture only a phone has, by its English words.
// ("your fingers" alone is a touch, which the mouse is.)
const char* const kGestureWords[] = {"device", "two fingers", "Brightness",
                                     "HOME",   "Tilt",        "tilting"};

bool namesGesture(const char* help) {
  const std::string s = help;
  for (const char* w : kGestureWords)
    if (s.find(w) != std::string::npos) return true;
  return false;
}

// The help table: every help text that names a gesture, and which it is.
struct Gesture {
  int help;
  const char* what;
};
const Gesture kGestures[] = {{7, "brightness"}, {13, "tilt"}, {14, "two fingers"}, {16, "Home"},
                             {19, "the date"},  {29, "tilt"}, {33, "tilt"},        {46, "spin"}};

TEST(DesktopHelp, EveryHelpTextNamingAGestureAndOnlyThoseHaveADesktopLine) {
  const kf::LanguageTexts& en = kf::englishTexts();
  for (const kf::LanguageTexts* lang : {&kf::englishTexts(), &kf::russianTexts()}) {
    ASSERT_NE(lang->desktopF1, nullptr);
    for (int i = 0; i < kf::kTextCount; ++i) {
      const bool gesture = en.help[i] && namesGesture(en.help[i]);
      bool listed = false;
      for (const Gesture& g : kGestures) listed = listed || g.help == i;
      EXPECT_EQ(gesture, listed) << "help " << i << " and the table below disagree";
      EXPECT_EQ(lang->desktopHelp[i] != nullptr, gesture) << "help " << i;
    }
  }
}

TEST(DesktopHelp, ADesktopShowsTheLineBelowTheGameTextsAndAPhoneNothing) {
  resetGameState();
  for (int lang : {0, 1}) {
    LocScr::setLaguage(lang);
    const kf::LanguageTexts& t = lang == 0 ? kf::englishTexts() : kf::russianTexts();
    for (const Gesture& g : kGestures) {
      SCOPED_TRACE(std::to_string(lang) + " " + g.what);
      MyConst::desktop = true;
      EXPECT_EQ(LocScr::getHelpRoom(g.help), t.help[g.help]) << "the game's text stays as it is";
      EXPECT_EQ(LocScr::desktopLines(g.help),
                std::string(t.desktopHelp[g.help]) + "\n" + t.desktopF1);
      MyConst::desktop = false;
      EXPECT_EQ(LocScr::desktopLines(g.help), "");
    }
    MyConst::desktop = true;
    EXPECT_EQ(LocScr::desktopLines(0), t.desktopF1) << "a help with no gesture: the F1 line";
  }
  MyConst::desktop = true;
}

// The named object's RectTransform size and UiText font size in a scene file, found anywhere.
struct Box {
  int w = 0, h = 0, pt = 0;
};
Box boxOf(const std::string& file, const std::string& parent, const std::string& name) {
  std::ifstream in(std::string(KF_CONTENT_DIR) + "/" + file);
  json scene = json::parse(in);
  Box box;
  std::function<void(const json&, const std::string&)> walk = [&](const json& o,
                                                                  const std::string& up) {
    if (o.value("name", "") == name && up == parent)
      for (const json& c : o.value("components", json::array())) {
        if (c.value("type", "") == "RectTransform") {
          box.w = c["size"][0];
          box.h = c["size"][1];
        }
        if (c.value("type", "") == "UiText") box.pt = c.value("fontSize", 48);
      }
    for (const json& ch : o.value("children", json::array())) walk(ch, o.value("name", ""));
  };
  for (const json& o : scene["objects"]) walk(o, "");
  return box;
}

class DesktopHelpFits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    cache = std::make_unique<kf::TextCache>(nullptr, kf::findFonts());
    fonts = kf::findFonts();
  }
  void TearDown() override {
    cache.reset();
    TTF_Quit();
  }
  // The lines the window lays the text out in (wrapped at its width, as the renderer does) fit
  // its height; reference units are the font's pixels.
  void expectFits(const std::string& text, const Box& box, const std::string& what) {
    ASSERT_GT(box.w, 0) << what;
    const auto lines = cache->layout(text, box.pt, false, box.w);
    TTF_Font* f = TTF_OpenFont(fonts.regular.c_str(), box.pt);
    ASSERT_NE(f, nullptr);
    const int height = TTF_FontLineSkip(f) * int(lines.size() - 1) + TTF_FontHeight(f);
    TTF_CloseFont(f);
    EXPECT_LE(height, box.h) << what << ": " << lines.size() << " lines";
  }

  std::unique_ptr<kf::TextCache> cache;
  kf::FontFiles fonts;
};

TEST_F(DesktopHelpFits, EveryHelpAndItsDesktopLinesFitTheirWindowInBothLanguages) {
  struct Window {
    const char* file;
    int first, last;  // the help texts it shows
  };
  const Window windows[] = {{"scenes/story/ui.json", 0, 36},
                            {"scenes/levels/frame/panels.json", 41, 49}};
  for (const Window& w : windows) {
    const Box text = boxOf(w.file, "HelpWindow", "Text");
    const Box desktop = boxOf(w.file, "HelpWindow", "Desktop");
    for (const kf::LanguageTexts* lang : {&kf::englishTexts(), &kf::russianTexts()})
      for (int i = w.first; i <= w.last; ++i) {
        if (!lang->help[i]) continue;
        const std::string what = std::string(w.file) + " help " + std::to_string(i) +
                                 (lang == &kf::englishTexts() ? " en" : " ru");
        expectFits(lang->help[i], text, what);
        std::string below = lang->desktopF1;
        if (lang->desktopHelp[i]) {
          below = std::string(lang->desktopHelp[i]) + "\n" + below;
          // One line each: a word or two wrapped alone below it reads as a fault.
          EXPECT_EQ(cache->layout(lang->desktopHelp[i], desktop.pt, false, desktop.w).size(), 1u)
              << what << ": " << lang->desktopHelp[i];
        }
        EXPECT_EQ(cache->layout(lang->desktopF1, desktop.pt, false, desktop.w).size(), 1u) << what;
        expectFits(below, desktop, what + " desktop");
      }
  }
}

}  // namespace

namespace {

// On a phone the desktop's words and switches hide: the F1 note of the pause panels and the
// options' full-screen row. On a desktop they show, the note in the language shown.
TEST(DesktopOnly, ThePhoneHidesTheF1NoteAndTheFullScreenRow) {
  const char* scene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "F1Note", "components": [{"type": "RectTransform"}, {"type": "DesktopF1Text"}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                                                     {"type": "UiText", "text": ""}]}]},
      {"name": "Row", "components": [{"type": "RectTransform"},
        {"type": "FullscreenButton", "row": "Canvas/Row", "onLabel": "Canvas/Row/On",
         "offLabel": "Canvas/Row/Off"}], "children": [{"name": "On"}, {"name": "Off"}]}]}]})";
  for (bool desktop : {false, true})
    for (int lang : {0, 1}) {
      SCOPED_TRACE(std::string(desktop ? "desktop " : "phone ") + std::to_string(lang));
      resetGameState();
      MyConst::desktop = desktop;
      kf::Engine engine;
      LocScr::setLaguage(lang);
      ASSERT_TRUE(engine.loadSceneFromJson(scene));
      engine.frame(1.0f / 60);
      kf::Object* note = engine.find("Canvas")->find("F1Note");
      kf::Object* row = engine.find("Canvas")->find("Row");
      EXPECT_EQ(note->activeSelf(), desktop);
      EXPECT_EQ(row->activeSelf(), desktop);
      if (desktop) {
        EXPECT_EQ(note->find("Label")->get<kf::UiText>()->text,
                  lang == 0 ? kf::englishTexts().desktopF1 : kf::russianTexts().desktopF1);
        EXPECT_FALSE(row->find("On")->activeSelf());
        EXPECT_TRUE(row->find("Off")->activeSelf());
        engine.device.setFullscreen(true);  // F11
        engine.frame(1.0f / 60);
        EXPECT_TRUE(row->find("On")->activeSelf()) << "the label follows F11";
      }
    }
  MyConst::desktop = true;
}

}  // namespace
