// The process-wide text table. Everything is static and survives scene loads; a language load
// overwrites the entries in place, so a display that copied a text keeps the old language until it
// reads the table again.
//
// An entry is a std::string, and an empty string means "no text": no language fills such a number,
// and a component given it shows nothing. No filled entry is ever the empty string (text 33 is one
// blank), so text[0].empty() tells whether any language has been loaded in this process.
#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"

class LocScr {
 public:
  LocScr() = delete;

  static constexpr int kCount = 100;

  // Places of objects beside captions whose length differs by language.
  static inline kf::Vec3 startPos;        // the START word of the first room's opening (world)
  static inline kf::Vec3 touchPos;        // room 4's touch area (local)
  static inline kf::Vec3 v1, v2, v3, v4;  // positionLoc ids 1 to 4 (local)

  static inline int YEAR = 0;  // the device's year at the last load

  static inline std::array<std::string, kCount> text;          // captions and messages
  static inline std::array<std::string, kCount> helpRoomText;  // help texts
  // The desktop's line below help text N (empty where the help names no phone gesture) and the
  // F1 line of the help and pause windows (TextData.h).
  static inline std::array<std::string, kCount> desktopHelp;
  static inline std::string desktopF1;

  // 0 English, 1 Russian. Any other number only refreshes YEAR.
  static void setLaguage(int newLang);
  // Entry id, or the empty string for an empty entry or a number outside 0..99.
  static const std::string& getText(int id);
  static const std::string& getHelpRoom(int id);
  static const std::string& getDesktopHelp(int id);
  // What a help window shows below help text `id` on a desktop: its desktop line, if it has one,
  // above the F1 line. Empty on a phone (MyConst::desktop false).
  static std::string desktopLines(int id);
};
