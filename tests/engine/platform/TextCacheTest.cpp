/*
 * Checks that the fonts found on the machine cover Russian and that the text cache lays out lines
 * within a width. The fixture starts SDL_ttf, finds the fonts and builds a cache without a
 * renderer, so a raster is expected to carry a surface. Layout is then checked against widths
 * measured straight from SDL_ttf, with the same regular font and point size, so the cache is not
 * judged by its own sums.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/TextCache.h"

namespace kf {
namespace {

class TextCacheFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    fonts = findFonts();
    cache = std::make_unique<TextCache>(nullptr, fonts);
  }
  void TearDown() override {
    // SDL_ttf needs its fonts closed before TTF_Quit, so the cache goes first.
    cache.reset();
    TTF_Quit();
  }
  int width(const std::string& s, int pt) {
    TTF_Font* f = TTF_OpenFont(fonts.regular.c_str(), pt);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    TTF_CloseFont(f);
    return w;
  }

  FontFiles fonts;
  std::unique_ptr<TextCache> cache;
};

TEST_F(TextCacheFonts, TheFontsCoverRussian) {
  for (const std::string& file : {fonts.regular, fonts.bold}) {
    TTF_Font* f = TTF_OpenFont(file.c_str(), 20);
    ASSERT_NE(f, nullptr) << file;
    for (Uint32 ch : {U'Ж', U'ё', U'Я', U'щ', U'A', U'’'})
      EXPECT_TRUE(TTF_GlyphIsProvided32(f, ch)) << file << " lacks U+" << std::hex << ch;
    TTF_CloseFont(f);
  }
  const Raster* t = cache->get("Привет", 24, true, TextAlign::Center, 0);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->surf, nullptr);
  EXPECT_GT(t->w, 40);
}

TEST_F(TextCacheFonts, LinesBreakAtNewlinesAndWrapBetweenWordsInsideTheWidth) {
  struct Case {
    const char* text;
    int wrap;
    std::vector<std::string> lines;  // empty: only check the widths
  };
  const Case cases[] = {
      {"ОДИН\nдва", 0, {"ОДИН", "два"}},
      {"a\n\nb", 0, {"a", "", "b"}},
      {"Сделайте экран ярче или темнее в настройках", 200, {}},
      {"Tilt the device, to change the gravity.", 150, {}},
      {"Оченьдлинноесловобезпробелов", 120, {}},  // no break point: cut at the edge
  };
  for (auto& c : cases) {
    auto lines = cache->layout(c.text, 20, false, c.wrap);
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines) << c.text;
      continue;
    }
    EXPECT_GT(lines.size(), 1u) << c.text;
    std::string joined;
    for (auto& l : lines) {
      EXPECT_LE(width(l, 20), c.wrap) << c.text << ": line \"" << l << "\"";
      EXPECT_FALSE(l.empty()) << c.text;
      joined += l;
    }
    std::string flat = c.text;
    // A space at a break may be dropped from both lines, so spaces are left out on both sides; the
    // letters must still match in order.
    std::erase(flat, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, flat) << "no letter may be lost or doubled";
  }
}

}  // namespace
}  // namespace kf
