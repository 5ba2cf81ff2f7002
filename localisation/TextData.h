// Every language's texts for the process-wide text table. Pure data: the loader copies these
// pointers in on every language switch. The strings live for the whole run, so a display that
// keeps one stays valid; it just shows the old language until it reads the table again.
//
// English is the texts' own language, written here (TextData.cpp); every other language is a
// translation in gettext's format, po/LL.po, compiled into the game by the build (Translation.h).
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace kf {

inline constexpr int kTextCount = 100;

// Caption 34 holds only the prefix "RIP ". The loader appends the device's current year in decimal
// digits on every load, the same way in both languages, so a changed device date shows up at the
// next load.
inline constexpr int kYearText = 34;

struct LanguageTexts {
  // Captions and messages (text N) and help texts (help text N). Null marks a number that no
  // language fills; readers show nothing for it. Both languages fill the same numbers, so a switch
  // replaces every filled entry.
  std::array<const char*, kTextCount> text{};
  std::array<const char*, kTextCount> help{};
  // The desktop's line below help text N where that text names a phone's gesture (brightness,
  // tilt, two fingers, Home, the date): how to do it here, with the keys and gamepad buttons the
  // desktop uses. Shown only on a desktop; a phone shows the help text alone. Null elsewhere.
  std::array<const char*, kTextCount> desktopHelp{};
  // The line every help and pause window shows on a desktop: F1 lists the phone's gestures there.
  const char* desktopF1 = nullptr;

  // Places of objects that sit beside captions whose length differs by language. Every load sets
  // all six, in both languages (v2 simply happens to be the same in both).
  Vec3 startPos;        // the START word, in the gap of caption 1
  Vec3 touchPos;        // room 4's touch area, local, over the NOT word of its caption
  Vec3 v1, v2, v3, v4;  // local places for the position component's ids 1 to 4
};

// The languages, by index: English is 0, then each translation in the order po/LINGUAS lists
// it. The index is what the save's "lang" holds, so a new language goes at that list's end.
int languageCount();
const LanguageTexts& languageTexts(int index);  // English for an index out of range
const char* languageCode(int index);            // "en", "ru", ...; English's out of range
int languageIndex(std::string_view code);       // -1 for a language the game does not have

const LanguageTexts& englishTexts();  // language 0
const LanguageTexts& russianTexts();  // language 1

}  // namespace kf
