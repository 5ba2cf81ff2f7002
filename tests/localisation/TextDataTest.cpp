#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/TextData.h"

namespace kf {
namespace {

// Pairs a table with a name for the failure messages; the table is held by reference, not copied.
struct Language {
  const char* name;
  const LanguageTexts& texts;
};

// Asked for when a test runs, after every translation has joined the table.
const std::vector<Language>& allLanguages() {
  static const std::vector<Language> all{{"English", englishTexts()}, {"Russian", russianTexts()}};
  return all;
}

// Keeps empty lines, which the shape tests count: "a\n\nb" gives "a", "" and "b". A text that ends
// in a line break gets an empty last line, and an empty text gives one empty line.
std::vector<std::string> lines(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = s.find('\n', start)) != std::string_view::npos; start = nl + 1) {
    out.emplace_back(s.substr(start, nl - start));
  }
  out.emplace_back(s.substr(start));
  return out;
}

// Turns well-formed UTF-8 into code points. The first byte tells how many bytes follow, and the
// mask strips its length bits. For Н, bytes D0 9D, one byte follows: D0 & 1F is 10, and (10 << 6)
// | 1D gives 41D, all in hex. The bound on i + k keeps a sequence cut off at the end from reading
// past the text.
std::u32string decode(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The screen fits what it fits in either alphabet, so width is counted in characters, not bytes.
std::size_t widestLine(const char* s) {
  std::size_t widest = 0;
  for (const std::string& line : lines(s)) widest = std::max(widest, decode(line).size());
  return widest;
}

// ё has its own test because its code point lies outside the run from а to я.
bool hasLowercase(const char* s) {
  for (char32_t c : decode(s)) {
    if ((c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я') || c == U'ё') return true;
  }
  return false;
}

// In Unicode the Russian capitals are followed directly by the small letters, so one range from А
// to я covers both cases.
bool hasLetters(const char* s) {
  for (char32_t c : decode(s)) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'А' && c <= U'я')) {
      return true;
    }
  }
  return false;
}

TEST(TextData, BothLanguagesFillExactlyTheNumbersTheGameReads) {
  struct Range {
    int first, last;
  };
  const std::vector<Range> textRanges = {{0, 57}, {61, 64}, {70, 84}, {86, 88}, {91, 91}, {99, 99}};
  const std::vector<Range> helpRanges = {{0, 36}, {41, 49}};
  auto filled = [](const std::vector<Range>& ranges, int i) {
    for (const Range& r : ranges) {
      if (i >= r.first && i <= r.last) return true;
    }
    return false;
  };
  for (const Language& lang : allLanguages()) {
    for (int i = 0; i < kTextCount; ++i) {
      const char* text = lang.texts.text[static_cast<std::size_t>(i)];
      const char* help = lang.texts.help[static_cast<std::size_t>(i)];
      EXPECT_EQ(text != nullptr, filled(textRanges, i)) << lang.name << " text " << i;
      EXPECT_EQ(help != nullptr, filled(helpRanges, i)) << lang.name << " help " << i;
      if (text) {
        EXPECT_STRNE(text, "") << lang.name << " text " << i;
      }
      if (help) {
        EXPECT_STRNE(help, "") << lang.name << " help " << i;
      }
    }
  }
}

TEST(TextData, FixedRows) {
  struct Row {
    const LanguageTexts& texts;
    int id;
    const char* expected;
  };
  // The year entry must end in its blank, because the year is added straight after it at load.
  const Row rows[] = {
      {englishTexts(), 0, "START"},
      {russianTexts(), 0, "НАЧНЕМ"},
      // The START word is laid over these 14 blanks.
      {englishTexts(), 1, "LET’S              THE GAME"},
      {russianTexts(), 1, "ДАВАЙ              ИГРУ"},
      {englishTexts(), kYearText, "RIP "},
      {russianTexts(), kYearText, "RIP "},
      {englishTexts(), 99, "KETTLEFERN"},
      {russianTexts(), 99, "KETTLEFERN"},
  };
  for (const Row& row : rows) {
    EXPECT_STREQ(row.texts.text[static_cast<std::size_t>(row.id)], row.expected)
        << "text " << row.id;
  }
}

TEST(TextData, WrittenOutTextsKeepTheirShape) {
  for (const Language& lang : allLanguages()) {
    for (int id : {14, 17}) {
      const auto help = lines(lang.texts.help[static_cast<std::size_t>(id)]);
      EXPECT_EQ(help.size(), 5u) << lang.name << " help " << id;
      for (const std::string& line : help)
        EXPECT_FALSE(line.empty()) << lang.name << " help " << id;
    }
    const auto letter = lines(lang.texts.text[84]);
    EXPECT_EQ(letter.size(), 9u) << lang.name;
    EXPECT_EQ(std::count(letter.begin(), letter.end(), std::string()), 1) << lang.name;
    EXPECT_FALSE(letter.back().empty()) << lang.name;
  }
  EXPECT_EQ(lines(englishTexts().text[84]).back(), "Good bye");
}

TEST(TextData, LinesFitTheScreenInBothLanguages) {
  // Limits are the widest English lines: big capital captions, other captions, help window.
  constexpr std::size_t kCapitalCaption = 34, kCaption = 36, kHelp = 51;
  const LanguageTexts& en = englishTexts();
  for (const Language& lang : allLanguages()) {
    for (std::size_t i = 0; i < kTextCount; ++i) {
      if (const char* text = lang.texts.text[i]) {
        const bool capitals = en.text[i] && !hasLowercase(en.text[i]);
        EXPECT_LE(widestLine(text), capitals ? kCapitalCaption : kCaption)
            << lang.name << " text " << i;
      }
      if (const char* help = lang.texts.help[i]) {
        EXPECT_LE(widestLine(help), kHelp) << lang.name << " help " << i;
      }
    }
  }
}

TEST(TextData, RussianCaptionsAreCapitalWhereEnglishIs) {
  const LanguageTexts& en = englishTexts();
  const LanguageTexts& ru = russianTexts();
  for (std::size_t i = 0; i < kTextCount; ++i) {
    // An English entry without letters, such as the single space in 33, has no case to compare
    // with.
    if (!en.text[i] || !ru.text[i] || !hasLetters(en.text[i])) continue;
    EXPECT_EQ(hasLowercase(ru.text[i]), hasLowercase(en.text[i])) << "text " << i;
  }
}

}  // namespace
}  // namespace kf
